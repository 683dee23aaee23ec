/*
 * Answers the small icon size with 20 and passes every other metric on.
 */
#include "cutting/ui/smalliconstyle.h"

int SmallIconStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (metric == QStyle::PM_SmallIconSize)
        return 20;
    return QProxyStyle::pixelMetric(metric, option, widget);
}
