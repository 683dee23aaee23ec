#pragma once
// The stroke font of the drawing annotations (lettering after GOST 2.304-68) and the text
// objects written with it.
//
// Glyphs are straight segments and circular arcs built in the plane X = 0: Y runs along
// the line, Z points up, the baseline is Z = 0. A glyph starts at the cursor (a Y value the
// caller keeps) and moves it on by its advance; every coordinate is proportional to the
// height h of digits and capitals. Lettering is a compound of edges only.
//
// The operations keep no state; the geometry kernel's exceptions (a height of 0 collapses
// every stroke) pass to the caller, which never sees half a text.

#include <QChar>
#include <QString>

#include <TDF_Label.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

class TextCommand
{
public:
    TextCommand() {}
    ~TextCommand() {}

    // The straight edge from start to end; coincident points raise
    // Standard_ConstructionError.
    TopoDS_Edge strokeSegment(const gp_Pnt &start, const gp_Pnt &end) const;
    // The circular edge from start through the second point to end; three points that
    // define no circle raise StdFail_NotDone.
    TopoDS_Edge strokeArc(const gp_Pnt &start, const gp_Pnt &through, const gp_Pnt &end) const;
    // The dot: one closed circular edge; moves the cursor by 2h/7.
    void strokeDot(double &cursor, const double &h, TopoDS_Shape &out) const;
    // What stands for a character the font cannot draw: the leaning box of a character
    // cell, four segments; moves the cursor by 4.5h/7.
    void strokePlaceholder(double &cursor, const double &h, TopoDS_Shape &out) const;
    // The glyph of a character of the font's own (digits, the Russian and Latin letters of
    // both cases that have no look-alike, the signs of both keyboard layouts and a
    // workshop's signs) as a compound of its strokes; moves the cursor by its advance.
    // False, with nothing changed, for any other character.
    bool buildGlyph(QChar glyph, double &cursor, const double &h, TopoDS_Shape &out) const;
    // The glyph that draws a character: the character itself, the Cyrillic letter for a
    // Latin look-alike ("A" is drawn as "А"), or a null character when the font has none.
    static QChar glyphFor(QChar character);
    // The advance of a glyph in units of h/7; 0 for a character without a glyph.
    static double glyphAdvance(QChar glyph);
    // The glyph characters of the font, in the order of the table.
    static QString glyphCharacters();

    // The text laid out along a line from the origin, then turned about OY, OX and OZ
    // (degrees, in that order, each about an axis through the origin) and moved to
    // (x, y, z). Spaces (and the tab and the fixed spaces) advance by 4h/7, the soft hyphen
    // and the zero-width characters by nothing; a character the font cannot draw is drawn
    // as the placeholder box, a pair of surrogates as one.
    void buildStrokeText(const QString &text, const double &h, const double &x, const double &y,
                         const double &z, const double &angleY, const double &angleX,
                         const double &angleZ, TopoDS_Shape &out) const;
    // The strokes the lettering of a text is drawn with (each an edge of its shape, its mesh
    // and its presentation); builds nothing.
    static qint64 strokeCount(const QString &text);
    // The width of a text along its line, from the font's width table (which reckons "1"
    // and the space at 4.5, "Д" at 5, "О", "O" and "Э" at 6 units of h/7), and for a
    // character the table does not list, the advance the layout gives it; builds nothing.
    double strokeTextWidth(const QString &text, const double &h) const;
    // The line that tells the user which characters of the text the font cannot draw (each
    // once, at most ten named), or an empty text when it draws them all.
    static QString missingGlyphs(const QString &text);

    // A "Text" object under root with the lettering at (x, y, z) in the plane X = x; the
    // three angles are accepted and not used (a text object is never turned). Writes the
    // new object's tag and returns the history line.
    QString createText(int &tag, const TDF_Label &root, const QString &text, const double &h,
                       const double &x, const double &y, const double &z, const QString &name,
                       const double &angle1, const double &angle2, const double &angle3,
                       const uchar &red, const uchar &green, const uchar &blue,
                       const int &selectionMode);
};
