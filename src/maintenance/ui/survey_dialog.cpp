/*
 * Shows a user survey in a borderless, maximised window: black side panels frame a middle column
 * about 500 pixels wide, whose scroll area holds one block of controls per question. Each showing
 * removes the old controls, reads the questions and the saved answers from two XML files and
 * places the new controls by hand from top to bottom. choiceControls_ and answerControls_ are
 * indexed like questions_, and AnsweredQuestions uses them to read the screen back into a copy of
 * the questions. OKBtnClick writes that copy; answersFile_ is handed both to the answer reading
 * and to the writing. Leaving through reject removes the controls again.
 */
#include "maintenance/ui/survey_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "platform/services.h"
#include "services/charsets.h"
#include "services/context.h"
#include "services/file_failure.h"
#include "services/file_functions.h"
#include "services/options_store.h"
#include "services/ui/lang_dialog.h"
#include "services/ui/named_controls.h"

namespace tav {

// The window of this kind in use; the constructor points it at itself.
TUmfrageDlg* UmfrageDlg = nullptr;

namespace {

QFrame* ColouredPanel(QWidget* parent, const char* name, const QColor& colour) {
  auto* panel = Named<QFrame>(parent, name);
  panel->setAutoFillBackground(true);
  QPalette pal = panel->palette();
  pal.setColor(QPalette::Window, colour);
  panel->setPalette(pal);
  return panel;
}

// Line breaks as the controls take them.
QString ControlText(const std::string& text) {
  QString q = toQ(text);
  q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return q;
}

// The reverse of ControlText: answers go back with CR LF line breaks, so text read from the files
// and written back keeps their form.
std::string AnswerText(const QString& text) {
  std::string s = fromQ(text);
  LfToCrLf(s);
  return s;
}

// A path from the options store by number; without a store it is empty and every file name built
// on it stays a bare name.
std::string Str(int id) {
  return ctx().options ? ctx().options->Str(id) : std::string();
}

}  // namespace

TUmfrageDlg::TUmfrageDlg(QWidget* parent) : QDialog(parent) {
  UmfrageDlg = this;
  setObjectName(QStringLiteral("UmfrageDlg"));
  setWindowTitle(toQ("Tavolin Benutzer Umfrage"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);

  LinksPnl = ColouredPanel(this, "LinksPnl", Qt::black);
  RightPnl = ColouredPanel(this, "RightPnl", Qt::black);
  Panel1 = ColouredPanel(this, "Panel1", QColor(64, 64, 64));
  TitleTxt = Captioned<QLabel>(Panel1, "TitleTxt", "Tavolin Benutzer Umfrage");
  TitleTxt->setAutoFillBackground(true);
  TitleTxt->setFixedHeight(41);
  TitleTxt->setAlignment(Qt::AlignCenter);
  QPalette title = TitleTxt->palette();
  title.setColor(QPalette::Window, Qt::black);
  title.setColor(QPalette::WindowText, QColor(192, 192, 192));
  TitleTxt->setPalette(title);
  QFont titleFont = TitleTxt->font();
  titleFont.setPixelSize(24);
  titleFont.setBold(true);
  TitleTxt->setFont(titleFont);

  UmfrageScroll = Named<QScrollArea>(Panel1, "UmfrageScroll");
  UmfrageScroll->setFrameShape(QFrame::NoFrame);
  UmfrageScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  UmfrageScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  UmfrageScroll->verticalScrollBar()->setTracking(true);
  ScrollContent = ColouredPanel(nullptr, "ScrollContent", Qt::black);
  ScrollContent->setObjectName(QString());  // no component of its own
  UmfrageScroll->setWidget(ScrollContent);
  QPalette black = UmfrageScroll->palette();
  black.setColor(QPalette::Window, Qt::black);
  UmfrageScroll->setPalette(black);
  UmfrageScroll->setAutoFillBackground(true);

  BottomPnl = ColouredPanel(Panel1, "BottomPnl", Qt::black);
  BottomPnl->setFixedHeight(48);
  OKBtn =
      ClosesWindow(Captioned<QPushButton>(BottomPnl, "OKBtn", "Umfrage ist fertig Abschicken!"));
  CancelBtn = ClosesWindow(Captioned<QPushButton>(BottomPnl, "CancelBtn", "&Abbrechen"));
  auto* bottom = new QHBoxLayout(BottomPnl);
  bottom->addStretch(1);
  bottom->addWidget(OKBtn);
  bottom->addWidget(CancelBtn);
  bottom->addStretch(1);

  auto* middle = new QVBoxLayout(Panel1);
  middle->setContentsMargins(0, 0, 0, 0);
  middle->setSpacing(0);
  middle->addWidget(TitleTxt);
  middle->addWidget(UmfrageScroll, 1);
  middle->addWidget(BottomPnl);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The stretch factors matter little, because FormResize fixes the widths of all three columns.
  layout->addWidget(LinksPnl, 1);
  layout->addWidget(Panel1);
  layout->addWidget(RightPnl, 1);
  setAutoFillBackground(true);
  QPalette dark = palette();
  dark.setColor(QPalette::Window, Qt::black);
  setPalette(dark);

  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
  FormCreate();
}

void TUmfrageDlg::FormCreate() {
  if (LangDlg) LangDlg->TranslateForm(this);
}

void TUmfrageDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TUmfrageDlg::FormShow() {
  // Maximised on every showing; FormResize then sets the column widths at once instead of waiting
  // for the resize event.
  setWindowState(windowState() | Qt::WindowMaximized);
  FormResize();
  // Old controls go first, so showing the window again rebuilds from the files instead of adding a
  // second set.
  ClearSurveyControls();
  questions_ = LoadSurveyQuestions(FindFileNoCase(Str(52) + "Umfrage.xml"));
  // answersFile_ is filled here and handed again to WriteSurveyAnswers in OKBtnClick.
  LoadSurveyAnswers(FindFileNoCase(Str(2) + "Antwort.xml"), questions_, &answersFile_);
  BuildSurveyControls();
}

void TUmfrageDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}

void TUmfrageDlg::FormResize() {
  // The side panels share what is left, each (width - 500) / 2; the middle column keeps the
  // rest, about 500 pixels.
  const int side = std::max((width() - 500) / 2, 0);
  LinksPnl->setFixedWidth(side);
  RightPnl->setFixedWidth(side);
  Panel1->setFixedWidth(width() - 2 * side);
}

int TUmfrageDlg::LineUnit() const {
  const int points = UmfrageScroll->font().pointSize();
  // pointSize is -1 for a font set in pixels, and 8 points are assumed then, giving 16; a 9-point
  // font gives 18. This is the line height H for all survey layout.
  return 2 * (points > 0 ? points : 8);
}

QWidget* TUmfrageDlg::CreateQuestionControl(QWidget* parent, bool parentColour, int kind,
                                            const std::string& name, int left, int top, int width,
                                            int height, const std::string& text) {
  QWidget* w = nullptr;
  // Kinds: 0 read-only text, 1 check box, 2 radio button, 4 line edit, 5 framed panel, 6
  // multi-line edit; kind 3 or any other returns nullptr before a widget is made.
  switch (kind) {
    case 0: {
      auto* memo = new QPlainTextEdit(parent);
      memo->setReadOnly(true);
      memo->setFrameShape(QFrame::NoFrame);
      memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
      memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      // A question text never keeps the focus: it passes on to the next answer control.
      memo->setFocusPolicy(Qt::NoFocus);
      memo->viewport()->setAutoFillBackground(false);
      QPalette pal = memo->palette();
      // With parentColour the text's background takes the parent's window colour and merges with
      // it; otherwise it takes the dialog's button colour, as the answer panels do.
      pal.setColor(QPalette::Base, parentColour ? parent->palette().color(QPalette::Window)
                                                : palette().color(QPalette::Button));
      memo->setPalette(pal);
      memo->setPlainText(ControlText(text));
      w = memo;
      break;
    }
    case 1:
      w = new QCheckBox(ControlText(text), parent);
      break;
    case 2:
      w = new QRadioButton(ControlText(text), parent);
      break;
    case 4:
      w = new QLineEdit(parent);
      break;
    case 5: {
      auto* panel = new QFrame(parent);
      panel->setFrameShape(QFrame::StyledPanel);
      panel->setAutoFillBackground(true);
      QPalette pal = panel->palette();
      pal.setColor(QPalette::Window, parentColour ? parent->palette().color(QPalette::Window)
                                                  : palette().color(QPalette::Button));
      panel->setPalette(pal);
      w = panel;
      break;
    }
    case 6:
      w = new QPlainTextEdit(parent);
      break;
    default:
      return nullptr;
  }
  w->setObjectName(toQ(name));
  // Absolute geometry: the parents used here have no layout, so these numbers are the final place
  // and size.
  w->setGeometry(left, top, width, height);
  // Shown explicitly, because a child added to an already visible parent would otherwise stay
  // hidden.
  w->setVisible(true);
  return w;
}

void TUmfrageDlg::BuildSurveyControls() {
  const int H = LineUnit();
  // The middle column is about 500 pixels wide on any screen that has them; the window may not
  // have its maximised size yet when it is first shown.
  const int screenWidth = screen() ? screen()->availableGeometry().width() : width();
  // A 1920-pixel screen gives min(1920, 500) = 500, so W is 460; the lower bound of 140 keeps W at
  // least 100 on a very narrow window.
  const int W = std::max(std::min(std::max(width(), screenWidth), 500), 140) - 40;
  int y = 8;
  choiceControls_.assign(questions_.size(), {});
  answerControls_.assign(questions_.size(), nullptr);
  for (size_t i = 0; i < questions_.size(); ++i) {
    const FRAGE& q = questions_[i];
    int h = 0;
    // Combo questions get no controls and no vertical space; their slots in both control lists
    // stay empty, so AnsweredQuestions leaves their answers as read.
    if (q.type == kSurveyCombo) continue;
    if (q.type == kSurveyText) {
      // A plain text block is q.lines lines high and is drawn bold and white, directly on the
      // scroll content.
      h = q.lines * H;
      QWidget* memo = CreateQuestionControl(ScrollContent, true, 0, q.id, 8, y, W, h, q.text);
      QFont bold = memo->font();
      bold.setBold(true);
      memo->setFont(bold);
      QPalette pal = memo->palette();
      pal.setColor(QPalette::Text, Qt::white);
      memo->setPalette(pal);
    } else {
      const bool choices = q.type == kSurveyCheck || q.type == kSurveyRadio;
      // With H 18, a check question with three choices and two text lines is (3 + 2 + 1) × 18 =
      // 108 pixels tall; a line edit under two text lines gets (2 + 2) × 18 = 72.
      h = choices                 ? (static_cast<int>(q.choices.size()) + q.textLines + 1) * H
          : q.type == kSurveyEdit ? (q.textLines + 2) * H
                                  : (q.lines + q.textLines + 1) * H;
      QWidget* panel = CreateQuestionControl(ScrollContent, false, 5, q.id + "_1", 8, y, W, h, "");
      const int inner = W - 16;
      // The question text sits H / 4 below the panel top and is q.textLines lines high; the answer
      // controls follow below it.
      CreateQuestionControl(panel, false, 0, q.id + "_2", 8, H / 4, inner, q.textLines * H, q.text);
      if (choices) {
        // Half a line of gap after the question text: two text lines at H 18 start the first
        // choice at 45.
        int top = static_cast<int>(q.textLines * H + H / 2.0);
        for (const AUSWAHL& a : q.choices) {
          auto* button = static_cast<QAbstractButton*>(CreateQuestionControl(
              panel, false, q.type == kSurveyCheck ? 1 : 2, a.id, 8, top, inner, H, a.text));
          // A radio button chosen later clears an earlier one of its panel.
          button->setChecked(a.chosen != 0);
          // Kept in the order of q.choices, which AnsweredQuestions relies on to map each button
          // back to its choice.
          choiceControls_[i].push_back(button);
          top += H;
        }
      } else if (q.type == kSurveyEdit) {
        auto* edit = static_cast<QLineEdit*>(CreateQuestionControl(panel, false, 4, q.id, 8,
                                                                   H / 4 + q.textLines * H, inner,
                                                                   static_cast<int>(1.5 * H), ""));
        edit->setText(ControlText(q.answer));
        // Stored under the question's index so AnsweredQuestions can read the answer back.
        answerControls_[i] = edit;
      } else {
        auto* memo = static_cast<QPlainTextEdit*>(CreateQuestionControl(
            panel, false, 6, q.id, 8, H / 4 + q.textLines * H, inner, q.lines * H, ""));
        memo->setPlainText(ControlText(q.answer));
        answerControls_[i] = memo;
      }
    }
    // 10 pixels between blocks; after the loop y is the full content height.
    y += h + 10;
  }
  // The content is sized to the blocks plus an 8-pixel margin on each side: 8 + W + 8.
  ScrollContent->setFixedSize(W + 16, y);
}

void TUmfrageDlg::ClearSurveyControls() {
  // Only direct children are deleted; each question panel takes its own controls with it. The two
  // lists are cleared so AnsweredQuestions never reaches deleted widgets.
  for (QWidget* child :
       ScrollContent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    delete child;
  choiceControls_.clear();
  answerControls_.clear();
}

std::vector<FRAGE> TUmfrageDlg::AnsweredQuestions() const {
  std::vector<FRAGE> out = questions_;
  // The copy keeps everything not shown on screen; both loops stop at the shorter list, so the
  // index never runs past the controls that were built.
  for (size_t i = 0; i < out.size() && i < choiceControls_.size(); ++i) {
    const auto& buttons = choiceControls_[i];
    for (size_t c = 0; c < buttons.size() && c < out[i].choices.size(); ++c)
      out[i].choices[c].chosen = buttons[c]->isChecked() ? 1 : 0;
    // qobject_cast of an empty slot gives null, so text and combo questions keep the answer they
    // were loaded with.
    if (auto* edit = qobject_cast<QLineEdit*>(answerControls_[i]))
      out[i].answer = AnswerText(edit->text());
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(answerControls_[i]))
      out[i].answer = AnswerText(memo->toPlainText());
  }
  return out;
}

void TUmfrageDlg::OKBtnClick() {
  const std::string textFile = Str(4) + "Umfrage.txt";
  // A folder that cannot be made fails the text file: said with the folder's own reason.
  const FileResult folder = MakeFolderOf(textFile);
  FileResult failure;
  switch (WriteSurveyAnswers(AnsweredQuestions(), FindFileNoCase(Str(2) + "Antwort.xml"), textFile,
                             &answersFile_, &failure)) {
    case SurveyWrite::kAnswersKept:  // said by the guard; the answers stay on screen
      return;
    case SurveyWrite::kTextFailed:
      ShowFileError(373, folder ? failure : folder);
      return;
    case SurveyWrite::kAnswersFailed:
      ShowFileError(1057, failure);
      return;
    // No questions: nothing is said and the window closes.
    case SurveyWrite::kNoQuestions:
      break;
    case SurveyWrite::kWritten:
      // Language text 566 confirms the write, then the text file is passed to ShellOpenFile before
      // the window closes.
      MessageBox(GetLangText(566), GetLangText(2), MB_OK | MB_ICONINFORMATION);
      ShellOpenFile(textFile);
      break;
  }
  // Only kNoQuestions and kWritten reach this point; every failure returns with the window and its
  // answers still open.
  close();
}

void TUmfrageDlg::FormClose() {
  ClearSurveyControls();
}

// Esc and closing the window come through reject, so the controls are removed whichever way the
// window is left.
void TUmfrageDlg::reject() {
  FormClose();
  QDialog::reject();
}

}  // namespace tav
