#pragma once

class QComboBox;

namespace vcl {

// A combo box, editable or a pick list. An editable one is what Qt's switch to editable makes,
// but the parts only an opened list or typing uses are made at their first use: the drop-down
// list when it first opens, the completion of the combo's items when the combo first takes the
// focus or a key. Made at once, they cost a window of many combos a good share of its first frame.
QComboBox* NewComboBox(bool editable);

}  // namespace vcl
