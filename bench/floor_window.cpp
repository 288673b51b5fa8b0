// The yardstick of the game's whole-process figures: the least a Qt Widgets program does for the
// game's job. Its 684 x 441 window shows a picture stretched to the window and a 20 x 20 ball
// that crosses it at 30 frames a second, each frame repainting only where the ball was and where
// it is. Like the game, it keeps the picture stretched to the window's size, so that a frame
// copies pixels and stretches none, and a resize repaints the whole window.
#include <QApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

constexpr QSize kFieldSize(684, 441);
constexpr int kBallSize = 20;
constexpr int kFrameMs = 33;

// Two colours at least, so that the X server sees a painted window and not a filled one.
QImage MakePicture() {
    QImage picture(kFieldSize, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, kFieldSize.height());
    gradient.setColorAt(0, QColor(20, 40, 120));
    gradient.setColorAt(1, QColor(140, 200, 255));
    painter.fillRect(picture.rect(), gradient);
    return picture;
}

class FloorWindow final : public QWidget {
  public:
    FloorWindow() : m_picture(MakePicture()), m_shown(m_picture) {
        setWindowTitle(QStringLiteral("floor_window"));
        // Every paint covers what it repaints: nothing to erase first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        resize(kFieldSize);
        connect(&m_frames, &QTimer::timeout, this, &FloorWindow::Step);
        m_frames.start(kFrameMs);
    }

  protected:
    void resizeEvent(QResizeEvent* /*pEvent*/) override {
        m_shown = size() == kFieldSize
                      ? m_picture
                      : m_picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

    void paintEvent(QPaintEvent* pEvent) override {
        QPainter painter(this);
        for (const QRect& rect : pEvent->region()) {
            painter.drawImage(rect, m_shown, rect);
        }
        painter.fillRect(BallRect(), Qt::white);
    }

  private:
    // The ball moves in the field's own coordinates and is shown stretched with the picture.
    QRect BallRect() const {
        const double scaleX = static_cast<double>(width()) / kFieldSize.width();
        const double scaleY = static_cast<double>(height()) / kFieldSize.height();
        return QRectF(m_ball.x() * scaleX, m_ball.y() * scaleY, kBallSize * scaleX,
                      kBallSize * scaleY)
            .toAlignedRect();
    }

    void Step() {
        update(BallRect());
        // Turned back where the next step would leave the field, it steps back where it was.
        const QRect next(m_ball + m_velocity, QSize(kBallSize, kBallSize));
        const QRect field(QPoint(0, 0), kFieldSize);
        if (next.left() < field.left() || next.right() > field.right()) {
            m_velocity.rx() = -m_velocity.x();
        }
        if (next.top() < field.top() || next.bottom() > field.bottom()) {
            m_velocity.ry() = -m_velocity.y();
        }
        m_ball += m_velocity;
        update(BallRect());
    }

    QImage m_picture;
    QImage m_shown;  // the picture at the window's size
    QTimer m_frames;
    QPoint m_ball{kFieldSize.width() / 2, kFieldSize.height() / 2};
    QPoint m_velocity{4, 3};
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    FloorWindow window;
    window.show();
    return application.exec();
}
