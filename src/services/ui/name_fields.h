#pragma once
// Name fields that edit a store as they are typed in (no OK of their own): what the name rule
// refuses (a control character, a separator of the file the name goes into) never gets into
// the field. A key or a paste that would bring it in is refused and the rule's message says
// why; emptiness and length are checked where the name is taken.
#include <QStyledItemDelegate>

#include "platform/names.h"

class QLineEdit;
class QString;

namespace tav {

// A key or a paste that would bring in what the rule refuses, or a character Windows-1252 has
// not, is refused with the reason.
void RefuseBadNames(QLineEdit* edit, const NameUse& use);

// The first character of the typed text that Windows-1252 has not, as a verdict
// (kOutsideCharset): the program's text would hold "?" for it, another name than the one
// shown, so such a name is refused. kNone when every character has its byte.
NameVerdict CheckTypedCharset(const QString& typed);
// The message box (title 15) that says why a name is refused (NameRefusalText): `lead` (a text
// of the caller's) and a line break first when given. A character Windows-1252 has not is
// shown as itself beside its number ("Ł (U+0141)"), in a UTF-8 text (MessageBoxes::ShowUtf8),
// since the program's 8-bit text cannot hold it.
void ShowNameRefusal(const NameVerdict& verdict, const std::string& lead = std::string());
// The one check of a name typed into a window: a character Windows-1252 has not (the
// program's text would hold "?", another name than the one shown), then the rule of `use`.
// False after the message that says why (ShowNameRefusal, `lead` first); a window that asks
// stays open.
[[nodiscard]] bool TypedNameAccepted(const QString& typed, const NameUse& use,
                                     const std::string& lead = std::string());
// The typed name as a message shows it: its control characters by VisibleSign, and a character
// Windows-1252 has not by its number (CodePointSign), never as "?".
std::string VisibleTypedName(const QString& typed);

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
