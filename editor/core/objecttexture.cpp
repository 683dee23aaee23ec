/*
 * Carries the colours, materials and textures stored for objects over to the presentations that
 * show them. A material is set on the label and the presentation first; in display mode 1 the
 * texture step follows and reads its settings from the label. That step compares the texture on
 * the shape with the stored settings and then changes nothing, changes just the mapping, or loads
 * another picture. Restoring a look displays the object and then puts back its transparency and
 * colour. Objects without a presentation are passed over.
 */
#include "editor/core/objecttexture.h"

#include "common/picturefile.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/deferredpresentations.h"
#include "editor/core/imagetexture.h"
#include "editor/core/materialtable.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectmaterial.h"
#include "editor/core/objectqueries.h"
#include "editor/core/texturedshape.h"

#include <QPainter>

#include <AIS_InteractiveContext.hxx>
#include <TDF_ChildIterator.hxx>
#include <TPrsStd_AISPresentation.hxx>

#include <cmath>

namespace {

// Looking does not create the attribute: a null label or one without a presentation gives a null
// handle, which callers have to test.
Handle(TPrsStd_AISPresentation) presentationOf(const TDF_Label &object)
{
    Handle(TPrsStd_AISPresentation) presentation;
    if (!object.IsNull())
        object.FindAttribute(TPrsStd_AISPresentation::GetID(), presentation);
    return presentation;
}

void showShaded(const Handle(TPrsStd_AISPresentation) &presentation, bool update)
{
    presentation->SetMode(AIS_Shaded);
    if (update)
        presentation->Update();
}

// The picture of a texture key: the one of a live texture, or the file prepared as the
// faces show it (coloured when modulated, mirrored left to right). Null when the file
// cannot be read.
QImage preparedImage(const QString &key, const QString &file, bool modulate, const QColor &colour)
{
    // The key includes the colour when modulated, so a picture found under it has been coloured
    // and mirrored already and must not go through the steps below again.
    QImage image = imageForTexture(key.toUtf8().constData());
    if (!image.isNull())
        return image;
    image = brv::readPicture(file);
    if (image.isNull())
        return QImage();
    // The painter cannot draw on some formats, such as indexed colour, so the picture is converted
    // before it is coloured.
    image = image.convertToFormat(QImage::Format_ARGB32);
    if (modulate) {
        QPainter painter(&image);
        // Multiplying keeps the drawing of the picture: white takes the full colour, black stays
        // black, and a channel of 200 under 128 becomes about 100.
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        painter.fillRect(image.rect(), colour);
    }
    return image.mirrored(true, false);
}

} // namespace

QString textureKey(const QString &file, bool modulate, int red, int green, int blue)
{
    // Without modulation the colour does not alter the picture, so objects of different colours
    // share one key. With it, "wood.png" and 200, 180, 90 give "wood.png20018090".
    if (!modulate)
        return file;
    return file + QString::number(red) + QString::number(green) + QString::number(blue);
}

void setObjectMaterial(const TDF_Label &object, const ObjectMaterial &material)
{
    Handle(TPrsStd_AISPresentation) presentation = presentationOf(object);
    // Leaving here also means that the label keeps the look it had.
    if (presentation.IsNull())
        return;
    setMaterialAppearance(object, material.look);
    if (MaterialTable *table = materialTable())
        table->applyMaterial(material.look.material, material.look.red, material.look.green,
                             material.look.blue, presentation);
}

void applyObjectTexture(const TDF_Label &object)
{
    Handle(TPrsStd_AISPresentation) presentation = presentationOf(object);
    if (presentation.IsNull())
        return;
    // A hatch is taken off the view instead of being textured, and its texture settings are not
    // read.
    if (driverName(object) == QLatin1String("Hatch")) {
        deferredpresentations::cancel(object);
        presentation->Erase();
        return;
    }
    const TopoDS_Shape shape = objectShape(object);
    // Shape types are ordered from compound down to vertex, so those beyond a face are wires,
    // edges and vertices, which have no surface to carry a picture.
    if (shape.IsNull() || shape.ShapeType() > TopAbs_FACE)
        return;
    // The presentation may not have built its interactive object yet; without this the cast below
    // would give null and the texture would be passed over.
    if (presentation->GetAIS().IsNull())
        presentation->Update();
    const Handle(TexturedShape) textured = Handle(TexturedShape)::DownCast(presentation->GetAIS());

    QString file;
    // No entry at all leaves a texture on the shape as it is, while an entry with an empty name,
    // handled below, takes it off.
    if (!textAt(object, {ObjectPath::Properties, ObjectPath::TextureFile}, &file)) {
        showShaded(presentation, false);
        return;
    }
    const bool hasTexture = !textured.IsNull() && textured->hasTextureData();
    if (file.isEmpty()) {
        if (hasTexture) {
            textured->ResetTexture();
            showShaded(presentation, true);
        } else {
            showShaded(presentation, false);
        }
        return;
    }
    if (textured.IsNull()) { // a presentation made before the textured driver was installed
        showShaded(presentation, false);
        return;
    }
    // A name such as "D:/wood.png" or one starting with "/" is used as it is. Others are joined
    // directly to the folder, which therefore has to end with a separator. This precedes the key,
    // so the key holds the full path.
    if (file.mid(1, 1) != QLatin1String(":") && !file.startsWith(QLatin1Char('/')))
        file = texturesFolder() + file;

    const Appearance settings = readAppearance(object);
    // Narrowed to float like the value kept by the texture, because the two are compared exactly
    // below.
    const float rotation = float(textureRotationDegrees(settings.rotation));

    // Stays empty when the shape has no texture. The new key contains a file name and so cannot
    // equal it, which leads to loading the picture.
    QString oldKey;
    float oldRotation = 0.0f;
    if (hasTexture) {
        const Handle(Graphic3d_TextureMap) map = textured->GetTextureMap();
        oldKey = QString::fromUtf8(map->GetId().ToCString());
        oldRotation = map->GetParams()->Rotation();
    }
    double repeatX, repeatY, scaleX, scaleY;
    bool autoRepeat;
    textured->GetTextureAISParams(repeatX, repeatY, scaleX, scaleY, autoRepeat);

    const int red = settings.red, green = settings.green, blue = settings.blue;
    const QString key = textureKey(file, settings.modulate, red, green, blue);

    // Differences under 0.01 count as equal: a scale going from 1 to 1.005 alone does not cause an
    // update.
    const auto near = [](double a, double b) { return std::fabs(a - b) < 0.01; };
    if (oldKey == key && near(scaleX, settings.scaleX) && near(scaleY, settings.scaleY)
        && near(repeatX, settings.repeatX) && near(repeatY, settings.repeatY)
        && autoRepeat == settings.autoRepeat && oldRotation == rotation) {
        showShaded(presentation, false);
        return;
    }
    // The picture is the same and just its placement differs, so the file is not read again.
    if (oldKey == key) {
        textured->GetTextureMap()->GetParams()->SetRotation(rotation);
    } else {
        const QImage image = preparedImage(key, file, settings.modulate, QColor(red, green, blue, 255));
        // A picture that cannot be read leaves the texture and mapping of the shape as they were.
        if (image.isNull()) {
            showShaded(presentation, false);
            return;
        }
        Handle(ImageTexture) texture = new ImageTexture(key.toUtf8().constData(), image);
        texture->SetTextureRotate(rotation);
        textured->SetTextureData(texture);
    }
    textured->SetTextureAISParams(settings.repeatX, settings.repeatY, settings.scaleX,
                                  settings.scaleY, settings.autoRepeat);
    // The new picture or mapping becomes part of the shape's presentation when it is computed
    // again, hence the update.
    showShaded(presentation, true);
}

void applyObjectMaterial(const TDF_Label &object, const ObjectMaterial &material)
{
    setObjectMaterial(object, material);
    // The material comes first because the texture step takes the colour for modulation from the
    // object's stored appearance.
    if (displayMode() == 1)
        applyObjectTexture(object);
}

bool applyMaterialByName(const TDF_Label &root, const QString &name, const ObjectMaterial &material)
{
    // The first object of the document bearing the name.
    const QVector<int> bearing = objectTagsNamed(root, name);
    if (bearing.isEmpty())
        return false;
    // The result tells that an object bears the name, even if it has no presentation and nothing
    // was changed.
    applyObjectMaterial(objectLabel(root, bearing.first()), material);
    return true;
}

void restoreObjectLook(const TDF_Label &object, bool justShown)
{
    Handle(TPrsStd_AISPresentation) presentation = presentationOf(object);
    if (presentation.IsNull())
        return;
    int mode = 0;
    if (integerAt(object, {ObjectPath::Properties, ObjectPath::SelectionMode}, &mode))
        presentation->SetSelectionMode(mode);
    presentation->Display(Standard_False);
    // Asked for after Display, which can be what builds the object; it may still be null when
    // nothing could be built.
    const Handle(AIS_InteractiveObject) shown = presentation->GetAIS();
    if (shown.IsNull())
        return;
    // Zero is taken as having no transparency of its own, and the default in tenths is used: 3
    // gives 0.3. Another value is kept.
    if (presentation->Transparency() == 0.0) {
        const double transparency = defaultTransparency() / 10.0;
        // A displayed object is changed through its context, with the redraw of the viewer left to
        // the caller; one without a context is set directly.
        if (!shown->GetContext().IsNull())
            shown->GetContext()->SetTransparency(shown, transparency, Standard_False);
        else
            shown->SetTransparency(transparency);
    }
    int red, green, blue;
    if (!objectColour(object, &red, &green, &blue))
        return;
    int number = 0;
    if (materialNumber(object, &number)) {
        // The edges start from the object's colour, which remains where no separate edge colour is
        // found.
        int edgeRed = red, edgeGreen = green, edgeBlue = blue;
        edgeColour(object, &edgeRed, &edgeGreen, &edgeBlue);
        shown->SetColor(Quantity_Color(edgeRed / 255.0, edgeGreen / 255.0,
                                                        edgeBlue / 255.0, Quantity_TOC_RGB));
        if (MaterialTable *table = materialTable())
            table->applyMaterial(number, uchar(red), uchar(green), uchar(blue), presentation, !justShown);
    } else {
        // The attribute's update puts its named colour back when it is not the one nearest
        // to the colour shown: it follows the stored colour first.
        const Quantity_Color colour(red / 255.0, green / 255.0, blue / 255.0, Quantity_TOC_RGB);
        if (!presentation->HasOwnColor() || presentation->Color() != colour.Name())
            presentation->SetColor(colour.Name());
        // The attribute can hold just a named colour, so the exact one is set on the object after
        // it; the other way round the nearest named colour would replace it.
        shown->SetColor(colour);
        presentation->Update();
    }
}

void restoreObjectLooks(const TDF_Label &root, bool justShown)
{
    // Visits the direct children of root; those without a presentation return at once.
    for (TDF_ChildIterator it(root); it.More(); it.Next())
        restoreObjectLook(it.Value(), justShown);
}
