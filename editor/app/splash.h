#pragma once
// The start-up splash window, shown again as the about window; the product title; the
// style that sets the tool-icon size; the filter that turns presses into a signal.

#include <QObject>
#include <QProxyStyle>
#include <QWidget>

#include "tablekit/smallwidgets.h"

class splash : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Width = 502;
    static constexpr int Height = 369;

    // aboutMode adds the "Дополнительно" and "Закрыть" buttons.
    explicit splash(const bool &aboutMode);

    // Closes (and so deletes) the splash once the main window is on screen, waiting at
    // most 1000 ms; a main window without a native window is not waited for.
    void finish(QWidget *mainWindow);

public slots:
    void aboutAvtor();

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Registers the program's pictures (icons, splash, cursors) once; the splash and the main
// window call it before they need them.
void initEditorResources();

// "Ворпель - <edition> 3.6".
QString productTitle();

// Tool-bar and small icons are 20 x 20 pixels throughout the program.
class ToolIconStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(QStyle::PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
};

// MouseKeyClicked, the event filter that turns a press on a label or picture into a signal,
// is the table kit's (one class for every program).
