#pragma once

#include <QDialog>
#include <QString>

class QWidget;

namespace app {

// The About box's version line for a version text: "Mathwall " and the text with each comma
// turned into a dash and each semicolon into a full stop, so "Ver.:2, 0, 1, 113" reads
// "Mathwall Ver.:2- 0- 1- 113".
QString AboutVersionLine(const char* pszVersionText);

// The modal About box: the program icon, the version line, the legal notice and an OK button
// that is the default, so Enter closes the box as Escape does. It is laid out in dialog units
// of the dialog font (app/dialog_units.h). Its controls are named "icon", "version", "notice"
// and "ok".
class CAboutDlg : public QDialog {
    Q_OBJECT

  public:
    explicit CAboutDlg(QWidget* pParent = nullptr);

  protected:
    void showEvent(QShowEvent* pEvent) override;
};

}  // namespace app
