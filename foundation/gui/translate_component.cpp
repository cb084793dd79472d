// The control-text rules per component kind: the GUI half of TControlTextChanger.
#include "foundation/process/languages.h"
#include "platform/vcl/list_controls.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/std_controls.h"

namespace {

using namespace vcl;

// Caption from text 0; with a text 1 also the hint, which then shows on its own setting.
void applyCaptionAndHint(TControl& control, const QStringList& texts)
{
    // The list must hold at least one text; the callers test that before they come here.
    control.SetCaption(texts[0]);
    if (texts.size() < 2)
        return;
    control.SetHint(texts[1]);
    control.SetShowHint(true);
}

// Existing items replaced one by one; items without a text keep their own.
QStringList replaceItems(QStringList items, const QStringList& texts)
{
    // The number of items never changes: A, B, C with the texts X and "" become X, B, C, and
    // surplus texts are ignored.
    for (qsizetype i = 0; i < items.size() && i < texts.size(); ++i)
        if (!texts[i].isEmpty())
            items[i] = texts[i];
    return items;
}

}  // namespace

void TControlTextChanger::TranslateComponent(vcl::TComponent* Component, const QString& Prefix) const
{
    if (!Component)
        return;
    // In lower case, so the capitals used in a component's Name have no bearing on the lookup.
    const QString key = (Prefix + Component->Name).toLower();
    const QStringList texts = TextsOf(key);
    // The kind decides the unchecked casts below, so a class must report only a kind whose cast
    // target it really is.
    switch (Component->TextKind()) {
    case TTextKind::None:
        return;
    case TTextKind::Caption:
        if (!texts.isEmpty())
            applyCaptionAndHint(static_cast<TControl&>(*Component), texts);
        return;
    case TTextKind::ComboBox: {
        auto& combo = static_cast<TComboBox&>(*Component);
        if (!texts.isEmpty())
            applyCaptionAndHint(combo, texts);
        const QStringList items = TextsOf(key + QStringLiteral("items"));
        if (!items.isEmpty())
            combo.SetItems(replaceItems(combo.Items(), items));
        return;
    }
    case TTextKind::RadioGroup: {
        auto& group = static_cast<TRadioGroup&>(*Component);
        if (!texts.isEmpty())
            applyCaptionAndHint(group, texts);
        // From four texts on, the third and later ones are items: C, H, A, B gives the caption C,
        // the hint H and the items A, B. A separate "items" entry is applied afterwards and wins.
        if (texts.size() >= 4)
            group.SetItems(replaceItems(group.Items(), texts.mid(2)));
        const QStringList items = TextsOf(key + QStringLiteral("items"));
        if (!items.isEmpty())
            group.SetItems(replaceItems(group.Items(), items));
        return;
    }
    case TTextKind::Memo:
        if (!texts.isEmpty())
            static_cast<TMemo&>(*Component).SetLines(texts);
        return;
    case TTextKind::ListView: {
        auto& list = static_cast<TListView&>(*Component);
        if (texts.isEmpty())
            return;
        list.SetHint(texts[0]);
        // Text 0 is the hint, so the captions run one behind: text 1 goes to column 0. Texts
        // beyond the last column are ignored.
        for (int i = 1; i < int(texts.size()) && i - 1 < list.ColumnCount(); ++i)
            list.SetColumnCaption(i - 1, texts[i]);
        return;
    }
    case TTextKind::Windowed:
        if (!texts.isEmpty())
            applyCaptionAndHint(static_cast<TControl&>(*Component), texts);
        // Children get the same Prefix, not one extended by this component's name, so keys stay
        // flat however deep the nesting is.
        for (int i = 0; i < Component->ComponentCount(); ++i)
            TranslateComponent(Component->Components(i), Prefix);
        return;
    case TTextKind::Holder:
        for (int i = 0; i < Component->ComponentCount(); ++i)
            TranslateComponent(Component->Components(i), Prefix);
        return;
    case TTextKind::PopupMenu: {
        TMenuItem* items = static_cast<TPopupMenu&>(*Component).Items();
        // A pop-up menu's items are looked up by their names alone. The empty prefix passes on to
        // their sub-items through the MenuItem case.
        for (int i = 0; i < items->Count(); ++i)
            TranslateComponent(items->Items(i), QString());
        return;
    }
    case TTextKind::MenuItem: {
        auto& item = static_cast<TMenuItem&>(*Component);
        if (!texts.isEmpty()) {
            item.SetCaption(texts[0]);
            // The hint is taken only from three texts up; with two, just the caption is set.
            if (texts.size() >= 3)
                item.SetHint(texts[1]);
        }
        for (int i = 0; i < item.Count(); ++i)
            TranslateComponent(item.Items(i), Prefix);
        return;
    }
    }
}
