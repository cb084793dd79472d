/*
 * Keeps a list of named colour schemes and one working set of colour elements, and moves colours
 * between them. Applying a scheme copies its values into the elements and notifies the host;
 * StoreCurrent copies them back into the scheme at current_. A fade is a timer applying blends
 * until endFade makes the target current. ChangeScheme, CopyScheme, DeleteScheme and SaveSettings
 * finish a running fade first, so that they work with whole colours and a settled current_. Create
 * puts the two fixed entries first, which the tests for index 2 rely on.
 */
#include "theater/window/options/color_manager.h"

#include "drawing/colors.h"
#include "foundation/system/settings_store.h"
#include "foundation/system/system_services.h"
#include "platform/vcl/timer.h"
#include "theater/window/base/timer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

TColorManager* gColorManager = nullptr;

namespace {

const QString kColorsSection = QStringLiteral("Colors");
const QString kSchemeKey = QStringLiteral("ColorScheme");
const QString kFontSuffix = QStringLiteral(" Font");
// The settings' mark of a colour the user never set.
constexpr int kUnset = -1;

QString fillKey(int element)
{
    return QString::fromLatin1(ColorElementInfos()[static_cast<std::size_t>(element)].Key);
}

QString fileNameOf(const QString& name)
{
    return name + QLatin1String(kSchemeFileExtension);
}

}  // namespace

TColorManager::TColorManager(vcl::TComponent* owner, TColorManagerHost& host, const QString& colorsDir)
    : vcl::TComponent(owner), host_(host), colorsDir_(colorsDir),
      tmFade_(NewStoppedTimer(this, kFadeStepMs, [this](vcl::TComponent*) { fadeStep(); }))
{}

TColorManager::~TColorManager() = default;

void TColorManager::Create(TkxIniFile& ini)
{
    schemes_.clear();
    elements_ = DefaultColorElements();
    schemes_.push_back({QStringLiteral("Default"), CaptureScheme(), {}});
    current_ = 0;

    ini.SetSection(kColorsSection);
    // The elements still hold the defaults here, so custom starts from them. Element e uses slot
    // 2e for its fill and 2e + 1 for its text: element 3 has slots 6 and 7.
    TSchemeValues custom = CaptureScheme();
    for (int e = 0; e < kColorElementCount; ++e) {
        const int fill = ini.ReadIntegerValue(fillKey(e), kUnset);
        // MissingSchemeValue gets the array as filled so far: earlier slots are already settled,
        // this one and the later ones are still defaults.
        custom[static_cast<std::size_t>(2 * e)] = fill == kUnset ? MissingSchemeValue(custom, 2 * e) : fill;
        const int text = ini.ReadIntegerValue(fillKey(e) + kFontSuffix, kUnset);
        custom[static_cast<std::size_t>(2 * e + 1)]
            = text == kUnset ? MissingSchemeValue(custom, 2 * e + 1) : text;
    }
    schemes_.push_back({QStringLiteral("Custom"), custom, {}});

    // Comes after both fixed entries, since file schemes take the indexes from 2 on, and before
    // the search for the chosen name, which would otherwise miss them.
    LoadSchemeFiles();
    const int chosen = IndexOfScheme(ini.ReadString(kColorsSection, kSchemeKey, QStringLiteral("Mirror")));
    current_ = std::max(chosen, 0);
    ReapplyCurrent();
}

bool TColorManager::EditElement(int element, bool fill, vcl::TColor color)
{
    if (IsStandardScheme() || element < 0 || element >= kColorElementCount)
        return false;
    TColorPair& pair = elements_[static_cast<std::size_t>(element)];
    (fill ? pair.Fill : pair.Text) = color;
    host_.ColorsChanged();
    return true;
}

void TColorManager::ApplyScheme(const TSchemeValues& values)
{
    elements_ = ElementsOfScheme(values);
    host_.ColorsChanged();
}

void TColorManager::StoreCurrent()
{
    if (valid(current_) && !IsStandardScheme())
        schemes_[static_cast<std::size_t>(current_)].Values = CaptureScheme();
}

QString TColorManager::SchemeName(int index) const
{
    return valid(index) ? schemes_[static_cast<std::size_t>(index)].Name : QString();
}

QStringList TColorManager::SchemeNames() const
{
    QStringList names;
    for (const Scheme& scheme : schemes_)
        names << scheme.Name;
    return names;
}

const TSchemeValues& TColorManager::SchemeValues(int index) const
{
    // An index outside the list throws here, whereas SchemeName answers with an empty string. The
    // reference points into the vector, so do not keep it across an added or deleted scheme.
    return schemes_.at(static_cast<std::size_t>(index)).Values;
}

int TColorManager::IndexOfScheme(const QString& name) const
{
    for (int i = 0; i < Count(); ++i) {
        if (SchemeName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool TColorManager::IsStandardScheme(int index) const
{
    return IsStandardSchemeName(SchemeName(index < 0 ? current_ : index));
}

void TColorManager::SelectScheme(int index)
{
    if (valid(index))
        current_ = index;
}

void TColorManager::ApplySchemeAt(int index)
{
    if (valid(index))
        ApplyScheme(SchemeValues(index));
}

void TColorManager::ReapplyCurrent()
{
    ApplySchemeAt(current_);
}

void TColorManager::ChangeScheme(int index, bool evenIfCurrent)
{
    // Makes a running fade's target current, so the comparison below and StoreCurrent see the
    // finished state and not a blend.
    FinishFade();
    if (!valid(index) || (index == current_ && !evenIfCurrent))
        return;
    // Has to precede the fade, while the elements hold the old scheme's colours and current_ still
    // points to it.
    StoreCurrent();
    FadeToScheme(index, kFadeMs);
}

void TColorManager::FadeToScheme(int index, int durationMs)
{
    FinishFade();
    if (!valid(index))
        return;
    fadeTarget_ = index;
    fadeDurationMs_ = durationMs;
    fadeFrom_ = CaptureScheme();
    // Without anything to blend the timer is never started, but endFade still makes the target
    // current and reports SchemeChanged.
    if (fadeFrom_ == SchemeValues(index) || durationMs <= 0) {
        endFade();
        return;
    }
    fadeStart_ = GetTimeMs();
    fadeStep();
    RestartTimer(tmFade_);
}

bool TColorManager::Fading() const
{
    return fadeTarget_ >= 0;
}

void TColorManager::FinishFade()
{
    if (Fading())
        endFade();
}

void TColorManager::fadeStep()
{
    // Unsigned subtraction gives the right span even when the 32-bit millisecond count wraps: from
    // 4294967290 to 4 is 10 ms.
    const std::uint32_t elapsed = GetTimeMs() - fadeStart_;
    if (elapsed >= static_cast<std::uint32_t>(fadeDurationMs_)) {
        endFade();
        return;
    }
    // With 400 ms, the first step blends 50 / 400 = 0.125 and the one at 200 ms 0.625. From 350 ms
    // on the sum reaches the duration, and the cap keeps the fraction at 1.0.
    const double fraction = std::min(double(elapsed + kFadeHeadStartMs) / fadeDurationMs_, 1.0);
    const TSchemeValues& to = SchemeValues(fadeTarget_);
    TSchemeValues blend {};
    for (std::size_t i = 0; i < blend.size(); ++i) {
        blend[i] = static_cast<int>(
            BlendColors(static_cast<vcl::TColor>(fadeFrom_[i]), static_cast<vcl::TColor>(to[i]), fraction));
    }
    ApplyScheme(blend);
}

void TColorManager::endFade()
{
    tmFade_->SetEnabled(false);
    // Cleared before the host is called, so Fading() is already false in its callbacks and a
    // FinishFade from there does not end the fade a second time.
    const int target = std::exchange(fadeTarget_, -1);
    current_ = target;
    ReapplyCurrent();
    host_.SchemeChanged();
}

int TColorManager::AddScheme(const QString& name)
{
    if (IsStandardSchemeName(name) || CheckSchemeName(name, SchemeNames(), -1) != TSchemeNameCheck::Ok)
        return -1;
    // The empty file name marks a scheme that has no file yet; SaveSchemeFiles writes one. The new
    // scheme is not made current here.
    schemes_.push_back({name, CaptureScheme(), {}});
    return Count() - 1;
}

int TColorManager::CopyScheme(const QString& custom)
{
    FinishFade();
    // Keeps pending edits in the scheme being copied, because current_ moves to the copy below.
    StoreCurrent();
    const int index = AddScheme(CopySchemeName(custom, SchemeNames()));
    if (index >= 0)
        current_ = index;
    return index;
}

bool TColorManager::DeleteScheme(int index, bool apply)
{
    if (index < 2 || !valid(index) || Count() < 2 || IsStandardScheme(index))
        return false;
    // fadeTarget_ is a list index, and the erase below would leave it pointing at another scheme
    // or past the end.
    FinishFade();
    const QString fileName = schemes_[static_cast<std::size_t>(index)].FileName;
    if (!fileName.isEmpty())
        QFile::remove(pathOf(fileName));
    schemes_.erase(schemes_.begin() + index);
    // Entries behind the deleted one move down by one: with current_ 5, deleting 3 makes it 4.
    if (index < current_) {
        --current_;
    } else if (index == current_) {
        // Deleting the last of six (index 5) leaves five, so min(5, 4) picks 4. Without apply the
        // elements keep the deleted scheme's colours.
        current_ = std::min(index, Count() - 1);
        if (apply)
            ReapplyCurrent();
    }
    return true;
}

TSchemeNameCheck TColorManager::RenameScheme(int index, const QString& name)
{
    if (index < 2 || !valid(index) || IsStandardScheme(index))
        return TSchemeNameCheck::Fixed;
    if (IsStandardSchemeName(name))
        return TSchemeNameCheck::Taken;
    const TSchemeNameCheck check = CheckSchemeName(name, SchemeNames(), index);
    // FileName keeps the old name, which is how SaveSchemeFiles later finds the file to remove.
    if (check == TSchemeNameCheck::Ok)
        schemes_[static_cast<std::size_t>(index)].Name = name;
    return check;
}

void TColorManager::LoadSchemeFiles()
{
    const QStringList files = QDir(colorsDir_)
                                  .entryList({QStringLiteral("*") + QLatin1String(kSchemeFileExtension)},
                                             QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& fileName : files) {
        // Only the last suffix is dropped, so "My.Blue.mtc" becomes the scheme "My.Blue".
        const QString name = QFileInfo(fileName).completeBaseName();
        // The names are collected anew for each file, so schemes added earlier in this loop count
        // as taken too.
        if (CheckSchemeName(name, SchemeNames(), -1) != TSchemeNameCheck::Ok)
            continue;
        if (const auto values = ReadSchemeFile(pathOf(fileName)))
            schemes_.push_back({name, *values, fileName});
    }
}

void TColorManager::SaveSchemeFiles()
{
    for (std::size_t i = 2; i < schemes_.size(); ++i) {
        Scheme& scheme = schemes_[i];
        if (IsStandardSchemeName(scheme.Name))
            continue;
        const QString fileName = fileNameOf(scheme.Name);
        // After a failed write the old file and FileName stay as they are, so the next save can
        // try again.
        if (!WriteSchemeFile(pathOf(fileName), scheme.Values))
            continue;
        if (!scheme.FileName.isEmpty() && scheme.FileName != fileName)
            QFile::remove(pathOf(scheme.FileName));
        scheme.FileName = fileName;
    }
}

void TColorManager::SaveSettings(TkxIniFile& ini)
{
    // Otherwise a blend could be stored as the user's colours, and the name written below would be
    // that of the scheme being left.
    FinishFade();
    StoreCurrent();
    if (Count() >= 2) {
        ini.SetSection(kColorsSection);
        const TColorElements custom = ElementsOfScheme(SchemeValues(1));
        for (int e = 0; e < kColorElementCount; ++e) {
            const TColorPair& pair = custom[static_cast<std::size_t>(e)];
            ini.WriteIntegerValue(fillKey(e), static_cast<int>(pair.Fill));
            ini.WriteIntegerValue(fillKey(e) + kFontSuffix, static_cast<int>(pair.Text));
        }
        WriteCurrentSchemeName(ini);
    }
    SaveSchemeFiles();
}

void TColorManager::WriteCurrentSchemeName(TkxIniFile& ini) const
{
    ini.WriteSectionString(kColorsSection, kSchemeKey, SchemeName(current_));
}

QString TColorManager::pathOf(const QString& fileName) const
{
    return colorsDir_ + QLatin1Char('/') + fileName;
}
