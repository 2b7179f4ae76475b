#pragma once
// Name fields that edit a store as they are typed in (no OK of their own): what the name rule
// refuses (a control character, a separator of the file the name goes into) never gets into
// the field. A key or a paste that would bring it in is refused and the rule's message says
// why; emptiness and length are checked where the name is taken.
#include <QStyledItemDelegate>

#include "platform/names.h"

class QLineEdit;

namespace tav {

void RefuseBadNames(QLineEdit* edit, const NameUse& use);

// The editor of a grid's or tree's cells does the same (compartments, portion units).
class NameCellDelegate : public QStyledItemDelegate {
 public:
  NameCellDelegate(const NameUse& use, QObject* parent);
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;

 private:
  NameUse use_;
};

}  // namespace tav
