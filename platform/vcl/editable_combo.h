#pragma once

class QComboBox;

namespace vcl {

// A combo box, editable or a pick list. An editable one is what Qt's switch to editable makes,
// but the parts only an opened list or typing uses are made at their first use: the drop-down
// list when it first opens, the completion of the combo's items when the combo first takes the
// focus or a key. Made at once, they cost a window of many combos a good share of its first frame.
QComboBox* NewComboBox(bool editable);

// The combo is as wide as `characters` 'X's and an icon whatever its items, the size Qt's
// AdjustToMinimumContentsLengthWithIcon gives; for a combo of NewComboBox without making the
// drop-down list, which Qt's own switch to that rule makes at once.
void SizeByContentsLength(QComboBox* combo, int characters);

}  // namespace vcl
