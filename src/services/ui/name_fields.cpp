/*
 * Keeps names typed into line edits and cell editors to what the name rule and Windows-1252 allow,
 * and explains refusals in a message box. A NameValidator on each field judges characters only
 * while typing. It keeps its last refusal so that the field's inputRejected signal can show why.
 * Whole names are checked by TypedNameAccepted, charset first.
 */
#include "services/ui/name_fields.h"

#include <QLineEdit>
#include <QValidator>

#include "platform/qt/qt_text.h"
#include "platform/services.h"
#include "services/context.h"
#include "services/name_check.h"
#include "services/text_tools.h"

namespace tav {

namespace {

class NameValidator : public QValidator {
 public:
  NameValidator(const NameUse& use, QObject* parent) : QValidator(parent), use_(use) {
    // The characters only: a name may be empty or long while it is typed.
    use_.mayBeEmpty = true;
    use_.folder.clear();
  }
  State validate(QString& input, int&) const override {
    if (const NameVerdict foreign = CheckTypedCharset(input); !foreign.Fits()) {
      refused_ = foreign;
      return Invalid;
    }
    const NameVerdict verdict = CheckName(fromQ(input), use_);
    // "." may begin a longer name: only the characters are refused here.
    if (verdict.fault != NameFault::kControl && verdict.fault != NameFault::kSeparator)
      return Acceptable;
    refused_ = verdict;
    return Invalid;
  }
  const NameVerdict& Refused() const { return refused_; }

 private:
  NameUse use_;
  // Mutable because validate is const; the inputRejected handler reads it.
  mutable NameVerdict refused_;
};

}  // namespace

NameVerdict CheckTypedCharset(const QString& typed) {
  NameVerdict verdict;
  for (const char32_t c : typed.toUcs4()) {
    // NUL is passed over. The first character whose Windows-1252 byte comes back as 0 ends the
    // scan.
    if (c == 0 || CodePointToCp1252(c) != 0) continue;
    verdict.fault = NameFault::kOutsideCharset;
    verdict.codePoint = c;
    break;
  }
  return verdict;
}

void ShowNameRefusal(const NameVerdict& verdict, const std::string& lead) {
  const std::string first = lead.empty() ? std::string() : lead + "\n";
  // Other faults, or no message service, use the plain 8-bit message box.
  if (verdict.fault != NameFault::kOutsideCharset || !ctx().messages) {
    MessageBox(first + NameRefusalText(verdict), GetLangText(15), MB_OK | MB_ICONERROR);
    return;
  }
  // The letter goes in once the text is UTF-8: the 8-bit text has no place for it.
  const QString letter = QString::fromUcs4(&verdict.codePoint, 1);
  // The \x01 marker is replaced after conversion to QString, so the letter never passes through
  // 8-bit text.
  QString text = toQ(first + FormatLangText(GetLangText(1304), {"\x01"}));
  text.replace(QChar(1), letter + QStringLiteral(" (") + toQ(CodePointSign(verdict.codePoint)) +
                             QStringLiteral(")"));
  ctx().messages->ShowUtf8(text.toStdString(), GetLangText(15), MB_OK | MB_ICONERROR);
}

bool TypedNameAccepted(const QString& typed, const NameUse& use, const std::string& lead) {
  if (const NameVerdict foreign = CheckTypedCharset(typed); !foreign.Fits()) {
    ShowNameRefusal(foreign, lead);
    return false;
  }
  return NameAccepted(fromQ(typed), use, lead);
}

std::string VisibleTypedName(const QString& typed) {
  std::string out;
  for (const char32_t c : typed.toUcs4()) {
    const unsigned char b = CodePointToCp1252(c);
    if (c != 0 && b == 0)
      out += "\\u" + CodePointSign(c).substr(2);
    else
      out += VisibleSign(static_cast<char>(b));
  }
  return out;
}

void RefuseBadNames(QLineEdit* edit, const NameUse& use) {
  auto* validator = new NameValidator(use, edit);
  edit->setValidator(validator);
  QObject::connect(edit, &QLineEdit::inputRejected, edit,
                   [validator] { ShowNameRefusal(validator->Refused()); });
}

NameCellDelegate::NameCellDelegate(const NameUse& use, QObject* parent)
    : QStyledItemDelegate(parent), use_(use) {}

QWidget* NameCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  // Only line edit editors get the check.
  if (auto* line = qobject_cast<QLineEdit*>(editor)) RefuseBadNames(line, use_);
  return editor;
}

}  // namespace tav
