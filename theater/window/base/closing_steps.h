#pragma once

// The closing sequence's steps, each run on its own: a step that throws is logged as
// "Exception in FormClose: " followed by the step's name and the error, and the sequence goes
// on, so one failing step never keeps the settings, the charts or the caches from being
// written. Window thread only.

#include <QString>

#include <functional>

// Runs step; false when it threw (and the line was logged).
bool RunClosingStep(const QString& name, const std::function<void()>& step);
