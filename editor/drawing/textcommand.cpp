// Text objects: a line of stroke-font lettering kept as a document object of its own.

#include "editor/drawing/textcommand.h"
#include "editor/core/inputbounds.h"

#include "editor/core/objectlayout.h"
#include "editor/modeling/modelcommon.h"

QString TextCommand::createText(int &tag, const TDF_Label &root, const QString &text, const double &h,
                                const double &x, const double &y, const double &z, const QString &name,
                                const double &angle1, const double &angle2, const double &angle3,
                                const uchar &red, const uchar &green, const uchar &blue,
                                const int &selectionMode)
{
    Q_UNUSED(angle1);
    Q_UNUSED(angle2);
    Q_UNUSED(angle3);
    // Every stroke is an edge of its own in the shape, its mesh and its presentation.
    const qint64 strokes = strokeCount(text);
    if (strokes > inputbounds::kMostTextStrokes)
        return inputbounds::tooManyText(QStringLiteral("Текст не создан: слишком много штрихов в надписи"), strokes,
                                        inputbounds::kMostTextStrokes);
    // The lettering and the name are kept in the document: one it cannot keep is refused
    // before the lettering is drawn.
    for (const QString &kept : {text, name}) {
        const QString reason = unstorableTextReason(kept);
        if (!reason.isEmpty())
            return unstorableTextRefusal(kept, reason);
    }
    const double width = strokeTextWidth(text, h);
    // All geometry first: a failure of the kernel leaves the document as it was.
    TopoDS_Shape lettering;
    buildStrokeText(text, h, x, y, z, 0.0, 0.0, 0.0, lettering);
    if (lettering.IsNull())
        return QStringLiteral("Ошибка при создании текста - нулевое тело текста.");

    const TDF_Label object = newObjectLabel(root, QStringLiteral("Text"));
    setObjectName(object, name);
    // Texts keep their colour as reals (other annotations as integers).
    setRealArrayAt(object, {ObjectPath::Properties, ObjectPath::Colour}, {double(red), double(green), double(blue)});
    setSelectionMode(object, selectionMode);
    setRealAt(object, {ObjectPath::KindData, 1}, width);
    setRealAt(object, {ObjectPath::KindData, 2}, h);
    setTextAt(object, {ObjectPath::KindData, 3}, text);
    setViewFilterCategory(object, ViewFilterCategory::Texts);
    setObjectShape(object, lettering);
    const Handle(TPrsStd_AISPresentation) presentation = modeling::setShapePresentation(object);
    modeling::setPresentationColour(presentation, red, green, blue);
    presentation->SetSelectionMode(selectionMode);
    modeling::displayPresentation(presentation);
    tag = object.Tag();
    const QString missing = missingGlyphs(text);
    return QStringLiteral("Создана надпись согласно ГОСТ 2.304-68.") + (missing.isEmpty() ? QString() : QLatin1Char('\n') + missing);
}
