// A small window that drags the files named on its command line, as a file manager does: a press
// on it starts the drag, and where the pointer is let go the files are dropped. Prints its box
// ("ready [x,y wxh]") once shown and the drop's outcome ("dropped" or "refused") at the end.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

class DragSource : public QWidget {
public:
    explicit DragSource(QList<QUrl> urls) : m_urls(std::move(urls)) { setAutoFillBackground(true); }

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        std::printf("pressed\n");
        std::fflush(stdout);
        auto* drag = new QDrag(this);
        auto* mime = new QMimeData;
        mime->setUrls(m_urls);
        drag->setMimeData(mime);
        const Qt::DropAction action = drag->exec(Qt::CopyAction);
        std::printf("%s\n", action == Qt::IgnoreAction ? "refused" : "dropped");
        std::fflush(stdout);
        QTimer::singleShot(200, qApp, &QApplication::quit);
    }

private:
    QList<QUrl> m_urls;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QList<QUrl> urls;
    for (int i = 1; i < argc; ++i)
        urls << QUrl::fromLocalFile(QString::fromLocal8Bit(argv[i]));
    DragSource window(urls);
    window.setWindowTitle(QStringLiteral("drag source"));
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(200, 60, 200));
    window.setPalette(palette);
    window.setGeometry(1380, 820, 180, 140);
    window.show();
    QTimer::singleShot(500, &window, [&window] {
        const QRect g(window.mapToGlobal(QPoint(0, 0)), window.size());
        std::printf("ready [%d,%d %dx%d]\n", g.x(), g.y(), g.width(), g.height());
        std::fflush(stdout);
    });
    return app.exec();
}
