#pragma once

#include <QColor>
#include <QDialog>
#include <QRegion>

class QLabel;
class QPainter;

class QKeyEvent;

namespace app {

// The status line over the field's top-left corner: black text, and everything white in the
// window see-through, so that the field shows, and takes the mouse, around the letters.
class CStatusDlg final : public QDialog {
    Q_OBJECT

  public:
    CStatusDlg();

    // Makes the window, owned by pParent; the owner shows it together with itself.
    void Create(QWidget* pParent);
    void DestroyWindow();
    [[nodiscard]] bool IsWindow() const { return m_bCreated; }
    // Enter and Escape, which the window handles itself while it has the keyboard; the game's
    // other keys go on to the game.
    [[nodiscard]] static bool KeepsKey(const QKeyEvent& event);

    // Rewrites the line from the four counters.
    void UpdateStatusText();
    // The four counters written with a format of kszStatusFormat's kind.
    [[nodiscard]] QString LineText(const char* pszFormat) const;
    // Where the line's text stands, in the window's coordinates, and the text drawn there onto
    // another window's painter: for an owner that shows the line itself.
    [[nodiscard]] QRect TextRect() const;
    void PaintText(QPainter& painter) const;
    // The window's shape in screen pixels: the pixels of the line that are not the key colour.
    [[nodiscard]] const QRegion& ScreenShape() const { return m_screenShape; }

    const QColor m_crKey{255, 255, 255};
    int m_nStatusStage = 0;
    int m_nStatusLevel = 0;
    int m_nCorrect = 0;
    int m_nWrong = 0;

  protected:
    void showEvent(QShowEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void reject() override;

  private:
    void OnInitDialog();
    // Shapes the window to the pixels of its rendering that are not the key colour.
    void ApplyColourKey();

    QLabel* m_pText = nullptr;  // control 1015
    QRegion m_screenShape;
    bool m_bShapeStale = false;  // the text changed while the window was hidden
    bool m_bCreated = false;
};

}  // namespace app
