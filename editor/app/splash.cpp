/*
 * Shows one picture window in two roles: at start-up, where finish() closes it as soon as the main
 * window is exposed or the wait runs out, and as an about window with a menu and a close button.
 * The constructor registers the resources first, because paintEvent() later loads the picture from
 * them and falls back to the title when it is not there. Closing also deletes the object, so it
 * has to be created with new and must not be used after finish().
 */
#include "editor/app/splash.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QElapsedTimer>
#include <QEvent>
#include <QGridLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QThread>
#include <QWindow>

void initEditorResources()
{
    // A local static is initialised on the first call only, so repeated calls cost nothing and do
    // not register again.
    static const bool registered = [] {
        Q_INIT_RESOURCE(brelvik_icons);
        return true;
    }();
    Q_UNUSED(registered);
}

splash::splash(const bool &aboutMode)
    : QWidget(nullptr, Qt::SplashScreen | Qt::WindowStaysOnTopHint)
{
    initEditorResources();
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Width, Height);
    const QRect available = QApplication::desktop()->availableGeometry(-1);
    // Half of the 502 x 369 window is taken off the middle of the area: with 1920 x 1040 available
    // the corner goes to 709, 335.
    move(available.width() / 2 - 251, available.height() / 2 - 185);

    auto *grid = new QGridLayout(this);
    grid->setSpacing(3);
    grid->setContentsMargins(3, 3, 3, 3);
    // Row 0 and column 2 take the spare space, which pushes the buttons into the bottom right
    // corner.
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(2, 1);
    if (!aboutMode)
        return;
    auto *menu = new QMenu(this);
    connect(menu->addAction(QStringLiteral("О разработчике")), &QAction::triggered, this,
            &splash::aboutAvtor);
    connect(menu->addAction(QStringLiteral("Среда разработки")), &QAction::triggered, qApp,
            &QApplication::aboutQt);
    auto *more = new QPushButton(QStringLiteral("Дополнительно"), this);
    more->setMenu(menu);
    auto *close = new QPushButton(QStringLiteral("Закрыть"), this);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    grid->addWidget(more, 1, 3, 2, 1, Qt::AlignRight | Qt::AlignBottom);
    grid->addWidget(close, 1, 4, 2, 1, Qt::AlignRight | Qt::AlignBottom);
}

void splash::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPixmap picture(QStringLiteral(":/Brelvik/icons/Resurs/splash.jpg"));
    if (!picture.isNull()) {
        painter.drawPixmap(QRect(0, 0, Width, Height), picture);
        return;
    }
    // Without the picture the window still names the program.
    painter.fillRect(rect(), Qt::white);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawText(rect(), Qt::AlignCenter, productTitle());
}

void splash::finish(QWidget *mainWindow)
{
    if (mainWindow && mainWindow->windowHandle()) {
        QWindow *window = mainWindow->windowHandle();
        QElapsedTimer timer;
        timer.start();
        while (!window->isExposed()) {
            // Only the rest of the second is passed on: after 400 ms the next round may wait 600
            // ms at most.
            const int remaining = 1000 - int(timer.elapsed());
            if (remaining <= 0)
                break;
            QCoreApplication::processEvents(QEventLoop::AllEvents, remaining);
            // processEvents() leaves deferred deletions alone, so objects given to deleteLater()
            // meanwhile are freed here.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QThread::msleep(10);
        }
    }
    close();
}

void splash::aboutAvtor()
{
    QMessageBox::about(this, QStringLiteral("Разработка системы"),
                       QStringLiteral("<p><b>%1</b></p><p>Графический редактор мебели и интерьеров "
                                      "проекта Ворпель.</p>").arg(productTitle()));
}

QString productTitle()
{
    return QStringLiteral("Ворпель - Мебельная мастерская 3.6");
}

int ToolIconStyle::pixelMetric(QStyle::PixelMetric metric, const QStyleOption *option,
                               const QWidget *widget) const
{
    if (metric == QStyle::PM_ToolBarIconSize || metric == QStyle::PM_SmallIconSize)
        return 20;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

