#pragma once

#include "platform/vcl/prompt.h"

#include <QString>

#include <algorithm>

// Whether the script has been asked to show the first-run wizard. A run that is the user
// account's first start meets the wizard a second after the start, modal over the theater; a
// run on an X server answers it with a script before it drives the real window.
inline bool AskedForTheWizard(const vcl::ScriptedPrompt& prompt)
{
    return std::any_of(
        prompt.Asked().begin(), prompt.Asked().end(), [](const vcl::ScriptedPrompt::Question& question) {
            return question.kind == QStringLiteral("modal") && question.text == QStringLiteral("frmHello");
        });
}
