// The glyphs of the stroke font and the layout of a line of lettering.

#include "editor/drawing/textcommand.h"

#include "editor/core/shapemotion.h"
#include "editor/modeling/modelcommon.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVector>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRep_Builder.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Standard_ConstructionError.hxx>
#include <StdFail_NotDone.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Trsf.hxx>

#include <cfloat>

namespace {

// Pi divided by 180, because gp_Trsf takes its angles in radians.
constexpr double DegreesToRadians = 0.017453292519943295;

// The strokes of every glyph, in units of u = h/7: each point is "y,z" with y from the
// cursor and z from the baseline. Within a chain "p - q" is a segment and "p (m) q" the arc
// from p through m to q; the point that ends a stroke starts the next one; chains are
// separated by semicolons. The letters lean forward, so tops may pass the advance.
struct GlyphRow
{
    // A string of one character; its first code unit becomes the key in glyphs(), so a character
    // that needs a surrogate pair cannot have a row.
    const char16_t *glyph;
    // How far the cursor moves after the glyph, in the same units as the points: 6 at h = 3.5
    // moves it by 3. It is stated separately and not derived from the strokes.
    double advance;
    // parseStrokes splits at spaces, so a point must hold none and each dash or middle point needs
    // a space on both sides. The text has to stay within Latin-1.
    const char *strokes;
};

// The row order is the order in which glyphCharacters lists the font. A character must have one
// row: a second would replace the first in glyphs() but still be listed twice. The full stop has
// no row because strokeDot draws it as a circle.
const GlyphRow GlyphTable[] = {
    {u"0", 6, "2.87,0 - 1.12,0 (0.42,0.49) 0.35,1.26 - 1.54,5.74 (1.96,6.6) 2.94,7 - 4.7,7 (5.47,6.36) 5.47,5.6 - 4.27,1.12 (3.91,0.42) 2.87,0"},
    {u"1", 4, "1.34,5 - 4,7 - 2,0"},
    {u"2", 6, "1.84,5 (3.74,7) 5.26,6.31 (5.26,4.83) 4.55,3.65 - 0,0 - 4,0"},
    {u"3", 6, "2.37,7 - 5.38,7 - 2.07,4 (4.22,3.27) 4.55,1.99 (2.46,0) 0.4,1.5"},
    {u"4", 6, "4.35,7 - 0.54,2 - 5.04,2; 5.34,5 - 4,0"},
    {u"5", 6, "5.19,7 - 2.37,7 - 1.44,3.5 (2.79,4.09) 4.61,2.2 - 4.29,1.1 (2.54,0) 0.4,1.5"},
    {u"6", 6, "4.86,7 - 3.61,7 (2.22,6.6) 1.5,5.6 - 0.48,2.02 (0.63,0.56) 1.74,0 - 2.5,0 (3.74,0.4) 4.43,1.61 - 4.73,2.72 (4.61,3.85) 3.54,4.49 - 2.27,4.49 (1.4,4.24) 1,3.78"},
    {u"7", 6, "1.34,5 - 1.88,7 - 5.88,7 - 2,0"},
    {u"8", 6, "4.32,7 - 3.3,7 (2.59,6.76) 2.09,5.93 - 1.89,5.19 (1.95,4.35) 2.57,4 - 3.65,4 (4.38,4.24) 4.86,5.11 - 5.04,5.79 (4.95,6.69) 4.32,7; 2.57,4 (1.32,3.48) 0.67,2.51 - 0.39,1.45 (0.51,0.51) 1.35,0 - 2.47,0 (3.76,0.4) 4.38,1.41 - 4.58,2.12 (4.49,3.32) 3.65,4"},
    {u"9", 6, "1,0 - 2.27,0 (3.76,0.5) 4.38,1.42 - 5.38,5.19 (5.26,6.42) 4.14,7 - 3.37,7 (2.1,6.57) 1.44,5.38 - 1.14,4.27 (1.28,3.08) 2.33,2.5 - 3.59,2.5 (4.35,2.68) 4.86,3.21"},
    {u"R", 6, "0,0 - 1.88,7 - 4.44,7 (5.41,6.23) 5.47,5.53 - 5.2,4.55 (4.72,3.84) 3.66,3.43 - 0.92,3.43; 1.78,3.43 - 4,0"},
    {u"А", 6, "0,0 - 4.19,7 - 4.9,0; 1.21,2.1 - 4.67,2.1"},
    {u"Б", 5, "0.96,3.9 - 3.78,3.9 (4.67,3.43) 4.79,2.52 - 4.49,1.24 (3.92,0.39) 2.8,0 - 0,0 - 1.78,7 - 5.24,7"},
    {u"В", 5, "0.96,3.9 - 3.78,3.9 (4.67,3.43) 4.79,2.52 - 4.49,1.24 (3.92,0.39) 2.8,0 - 0,0 - 1.78,7 - 4.06,7 (4.87,6.53) 4.96,5.88 - 4.76,5.07 (4.32,4.3) 3.17,3.9"},
    {u"Г", 4.5, "0,0 - 1.78,7 - 5.24,7"},
    {u"Д", 6, "-0.18,-0.7 - 0,0 - 4.9,0 - 4.73,-0.7; 0.7,0 - 3.5,7 - 5.93,7 - 4.14,0"},
    {u"Е", 4.5, "3.5,0 - 0,0 - 1.78,7 - 5.24,7; 0.96,3.9 - 3.78,3.9"},
    {u"Ё", 4.5, "3.5,0 - 0,0 - 1.78,7 - 5.24,7; 0.96,3.9 - 3.78,3.9; 2.68,7.8 (3.19,8.2) 3.48,7.8 (2.98,7.4) 2.68,7.8; 4.18,7.8 (4.69,8.2) 4.98,7.8 (4.48,7.4) 4.18,7.8"},
    {u"Ж", 6.5, "2.8,0 - 4.55,7; 0,0 - 3.08,3.9 - 4.43,3.9 - 7.35,7; 3.08,3.9 - 1.75,7; 4.43,3.9 - 5.59,0"},
    {u"З", 4.5, "0.29,1.1 (2.07,0) 3.81,1.26 - 4.14,2.6 (3.96,3.42) 3.34,3.9 - 2.33,3.9; 3.34,3.9 (4.29,4.17) 4.67,4.67 - 4.86,5.32 (3.42,7) 2.11,6.14"},
    {u"И", 5, "4.19,0 - 5.94,7 - 0,0 - 1.78,7"},
    {u"Й", 5, "4.19,0 - 5.94,7 - 0,0 - 1.78,7; 3.16,7.69 - 5,7.69"},
    {u"К", 5, "0,0 - 1.78,7; 1.8,3.68 - 4.19,0; 0.7,2.8 - 5.94,7"},
    {u"Л", 5, "0,0 - 3.5,7 - 5.94,7 - 4.19,0"},
    {u"М", 6, "0,0 - 1.76,7 - 3.11,2.8 - 6.65,7 - 4.88,0"},
    {u"Н", 5, "0,0 - 1.78,7; 5.94,7 - 4.19,0; 0.96,3.9 - 5.13,3.9"},
    {u"О", 5, "0.35,1.4 - 1.4,5.6 (2.11,6.58) 3.15,7 - 4.31,7 (5.3,6.55) 5.58,5.57 - 4.55,1.4 (3.89,0.44) 2.8,0 - 1.4,0 (0.57,0.49) 0.35,1.4"},
    {u"П", 5, "0,0 - 1.78,7 - 5.94,7 - 4.19,0"},
    {u"Р", 5, "0,0 - 1.78,7 - 4.31,7 (5.3,6.55) 5.58,5.57 - 5.31,4.52 (4.55,3.5) 3.39,3.13 - 0.77,3.13"},
    {u"С", 4.5, "3.5,0 - 1.4,0 (0.57,0.49) 0.35,1.4 - 1.4,5.6 (2.11,6.58) 3.15,7 - 5.26,7"},
    {u"Т", 5, "1.78,7 - 5.94,7; 3.84,7 - 2.1,0"},
    {u"У", 5, "1.78,7 - 1.14,4.58 (1.4,3.59) 2.19,3.15 - 5,3.15; 5.94,7 - 4.55,1.4 (3.9,0.45) 2.8,0 - 0.7,0"},
    {u"Ф", 6.5, "4.55,7 - 2.8,0; 4.6,5.9 (6.36,4.74) 6.1,2.76 (4.82,1.79) 2.78,1.38 (1.06,2.45) 1.17,4.26 (2.8,5.61) 4.6,5.9"},
    {u"Х", 6, "0,0 - 6.65,7; 1.75,7 - 4.9,0"},
    {u"Ц", 6, "4.55,-1.4 - 4.9,0 - 0,0 - 1.75,7; 5.95,7 - 4.2,0"},
    {u"Ч", 5, "1.78,7 - 1.14,4.58 (1.4,3.59) 2.19,3.15 - 5,3.15; 5.94,7 - 4.2,0"},
    {u"Ш", 6.5, "2.8,0 - 4.55,7; 7.35,7 - 5.59,0 - 0,0 - 1.75,7"},
    {u"Щ", 6.5, "2.8,0 - 4.55,7; 5.94,-1.4 - 6.31,0 - 0,0 - 1.75,7; 7.35,7 - 5.59,0"},
    {u"Ъ", 6.5, "1.75,7 - 3.15,7 - 1.4,0 - 4.2,0 (5.26,0.42) 5.95,1.4 - 6.21,2.45 (5.94,3.63) 5.17,3.9 - 2.37,3.9"},
    {u"Ы", 6, "0.97,3.88 - 3.07,3.88 (3.89,3.46) 4.12,2.48 - 3.81,1.24 (3.25,0.37) 2.1,0 - 0,0 - 1.75,7; 6.65,7 - 4.9,0"},
    {u"Ь", 5, "0.96,3.9 - 3.78,3.9 (4.67,3.43) 4.79,2.52 - 4.49,1.24 (3.92,0.39) 2.8,0 - 0,0 - 1.78,7"},
    {u"Э", 5, "1.75,7 - 4.31,7 (5.3,6.55) 5.58,5.57 - 4.55,1.4 (3.89,0.44) 2.8,0 - 0,0; 5.16,3.86 - 2.33,3.86"},
    {u"Ю", 6, "0,0 - 1.75,7; 0.97,3.88 - 2.68,3.88; 1.98,1.07 - 3.2,5.96 (3.74,6.71) 4.55,7 - 5.51,7 (6.21,6.69) 6.36,5.87 - 5.17,1.06 (4.69,0.33) 3.83,0 - 2.8,0 (2.19,0.38) 1.98,1.07"},
    {u"Я", 5, "4.19,0 - 5.94,7 - 3.15,7 (2.09,6.57) 1.4,5.6 - 1.05,4.2 (1.19,3.32) 2.1,2.8 - 4.9,2.8; 0,0 - 3.13,2.8"},
    {u"а", 4.5, "4.72,4.9 - 2.22,4.9 (1.56,4.67) 0.96,3.86 - 0.27,1.07 (0.36,0.49) 1.05,0 - 2.51,0 (3.32,0.3) 3.75,1 - 4.72,4.9; 3.75,1 (3.8,0.39) 4.2,0"},
    {u"б", 4.5, "3.75,1 (3.32,0.3) 2.51,0 - 1.05,0 (0.36,0.49) 0.27,1.07 - 0.96,3.86 (1.56,4.67) 2.22,4.9 - 3.65,4.9 (4.12,4.69) 4.43,3.81 - 3.75,1; 4.12,4.69 - 1.75,7 - 5.25,7"},
    {u"в", 4.5, "2.22,4.9 - 3.65,4.9 (4.12,4.69) 4.43,3.81 - 3.75,1 (3.32,0.3) 2.51,0 - 1.05,0 (0.36,0.49) 0.27,1.07 - 1.58,6.3 (2.55,7) 3.11,6.84 (3.38,6.49) 3.23,6.05 - 2.22,4.9 (1.56,4.67) 0.96,3.86"},
    {u"г", 4.5, "1.1,4.41 (2.67,4.9) 4.19,4.48 (4.45,3.95) 4.16,3.42 - 0.46,1.21 (0.19,0.73) 0.72,0.08 (2.08,0.02) 3.59,0.37"},
    {u"д", 4.5, "4.72,4.9 - 2.22,4.9 (1.56,4.67) 0.96,3.86 - 0.27,1.07 (0.36,0.49) 1.05,0 - 2.51,0 (3.32,0.3) 3.75,1 - 4.99,5.97 (4.82,6.69) 4.14,7 - 2.33,7"},
    {u"е", 4.5, "3.5,0 - 1.05,0 (0.36,0.49) 0.27,1.07 - 0.96,3.86 (1.56,4.67) 2.22,4.9 - 3.65,4.9 (4.12,4.69) 4.43,3.81 - 4.11,2.45 - 0.62,2.45"},
    {u"ё", 4.5, "3.5,0 - 1.05,0 (0.36,0.49) 0.27,1.07 - 0.96,3.86 (1.56,4.67) 2.22,4.9 - 3.65,4.9 (4.12,4.69) 4.43,3.81 - 4.11,2.45 - 0.62,2.45; 2.18,6.2 (2.68,6.6) 2.98,6.2 (2.47,5.8) 2.18,6.2; 3.68,6.2 (4.18,6.6) 4.48,6.2 (3.97,5.8) 3.68,6.2"},
    {u"ж", 6, "2.33,0 - 3.65,4.9; 0,0 - 2.5,2.44 - 3.56,2.44 - 6.12,4.9; 2.5,2.44 - 1.22,4.9; 3.56,2.44 - 4.9,0"},
    {u"з", 4.5, "1.81,4.45 (2.97,4.9) 4.15,4.36 (4.35,3.37) 3.38,2.45 - 2.01,2.45; 3.38,2.45 (3.81,1.62) 3.47,0.59 (2.05,0) 0.42,0.9"},
    {u"и", 4.5, "4.72,4.9 - 3.5,0 - 1.05,0 (0.36,0.49) 0.27,1.07 - 1.22,4.9"},
    {u"й", 4.5, "4.72,4.9 - 3.5,0 - 1.05,0 (0.36,0.49) 0.27,1.07 - 1.22,4.9; 2.27,6.31 - 4.37,6.31"},
    {u"к", 4.5, "1.22,4.9 - 0,0; 4.72,4.9 - 0.35,1.4; 3.5,0 - 1.6,2.4"},
    {u"л", 4.5, "3.5,0 - 4.72,4.9 - 2.92,4.9 - 0,0"},
    {u"м", 5, "0,0 - 1.22,4.9 - 2.56,1.83 - 5.43,4.9 - 4.2,0"},
    {u"н", 4.5, "1.22,4.9 - 0,0; 4.72,4.9 - 3.5,0; 0.61,2.46 - 4.12,2.46"},
    {u"о", 4.5, "3.75,1 (3.32,0.3) 2.51,0 - 1.05,0 (0.36,0.49) 0.27,1.07 - 0.96,3.86 (1.56,4.67) 2.22,4.9 - 3.65,4.9 (4.12,4.69) 4.43,3.81 - 3.75,1"},
    {u"п", 4.5, "3.5,0 - 4.43,3.81 (4.12,4.69) 3.65,4.9 - 1.22,4.9 - 0,0"},
    {u"р", 4.5, "0,0 - 2.51,0 (3.32,0.3) 3.75,1 - 4.43,3.81 (4.12,4.69) 3.65,4.9 - 1.22,4.9 - -0.52,-2.1"},
    {u"с", 4, "4.03,4.9 - 2.22,4.9 (1.56,4.67) 0.96,3.86 - 0.27,1.07 (0.36,0.49) 1.05,0 - 2.8,0"},
    {u"т", 6, "0,0 - 1.22,4.9 - 4.72,4.9 (5.64,4.46) 5.78,3.5 - 4.9,0; 2.33,0 - 3.65,4.9"},
    {u"у", 4.5, "4.72,4.9 - 3.26,-0.98 (2.74,-1.76) 1.91,-2.1 - -0.18,-2.1; 1.22,4.9 - 0.27,1.07 (0.36,0.49) 1.05,0 - 3.5,0"},
    {u"ф", 6, "1.92,-2.1 - 4.01,6.3; 3.01,4.9 - 4.72,4.9 (5.55,4.44) 5.78,3.5 - 5.34,1.77 (4.45,0.57) 3.13,0 - 1.4,0 (0.55,0.52) 0.35,1.4 - 0.79,3.15 (1.66,4.32) 3.01,4.9"},
    {u"х", 4.5, "1.22,4.9 - 3.5,0; 4.72,4.9 - 0,0"},
    {u"ц", 4.5, "4.72,4.9 - 3.5,0; 1.22,4.9 - 0.27,1.07 (0.36,0.49) 1.05,0 - 4.2,0 - 3.94,-1.06"},
    {u"ч", 4.5, "4.72,4.9 - 3.5,0; 4.12,2.46 - 1.6,2.46 (0.97,2.76) 0.88,3.5 - 1.22,4.9"},
    {u"ш", 6, "1.22,4.9 - 0.27,1.07 (0.36,0.49) 1.05,0 - 4.9,0 - 6.12,4.9; 3.65,4.9 - 2.33,0"},
    {u"щ", 6, "1.22,4.9 - 0.27,1.07 (0.36,0.49) 1.05,0 - 5.6,0 - 5.34,-1.05; 3.65,4.9 - 2.33,0; 6.12,4.9 - 4.9,0"},
    {u"ъ", 5.5, "1.25,4.9 - 2.25,4.9 - 1,0 - 3.4,0 (4.18,0.29) 4.65,1 - 4.86,1.8 (4.74,2.51) 4.11,2.8 - 1.71,2.8"},
    {u"ы", 5.5, "1.25,4.9 - 0,0 - 2,0 (2.78,0.29) 3.25,1 - 3.46,1.8 (3.34,2.51) 2.71,2.8 - 0.71,2.8; 5.45,4.9 - 4.2,0"},
    {u"ь", 4.5, "1.25,4.9 - 0,0 - 2.4,0 (3.18,0.29) 3.65,1 - 3.86,1.8 (3.74,2.51) 3.11,2.8 - 0.71,2.8"},
    {u"э", 4.5, "1.45,4.9 - 3.75,4.9 (4.38,4.61) 4.49,3.9 - 3.75,1 (3.28,0.29) 2.5,0 - 0,0; 4.12,2.45 - 1.62,2.45"},
    {u"ю", 5.5, "1.25,4.9 - 0,0; 0.62,2.45 - 1.82,2.45; 1.45,1 - 2.19,3.9 (2.66,4.61) 3.45,4.9 - 4.65,4.9 (5.28,4.61) 5.39,3.9 - 4.65,1 (4.18,0.29) 3.4,0 - 2.2,0 (1.57,0.29) 1.45,1"},
    {u"я", 4.5, "3.5,0 - 4.75,4.9 - 2.25,4.9 (1.46,4.61) 0.99,3.9 - 0.76,3 (0.88,2.29) 1.51,2 - 4.01,2; 0,0 - 2.41,2"},
    // Latin letters that look like no Cyrillic one.
    {u"D", 5, "0,0 - 1.78,7 - 4.58,7 (5.47,6.59) 5.62,5.6 - 4.56,1.4 (3.89,0.41) 2.8,0 - 0,0"},
    {u"F", 4.5, "0,0 - 1.78,7 - 5.24,7; 0.99,3.9 - 3.79,3.9"},
    {u"G", 5, "5.98,7 - 3.18,7 (2.09,6.59) 1.42,5.6 - 0.36,1.4 (0.51,0.41) 1.4,0 - 2.8,0 (3.89,0.41) 4.56,1.4 - 5.04,3.3 - 3.14,3.3"},
    {u"I", 2, "0.4,0 - 2.18,7"},
    {u"J", 4.5, "5.28,7 - 3.86,1.4 (3.19,0.41) 2.1,0 - 1.4,0 (0.51,0.41) 0.36,1.4"},
    {u"L", 4.5, "1.78,7 - 0,0 - 3.5,0"},
    {u"N", 5, "0,0 - 1.78,7 - 4.2,0 - 5.98,7"},
    {u"Q", 5, "0.36,1.4 - 1.42,5.6 (2.09,6.59) 3.18,7 - 4.58,7 (5.47,6.59) 5.62,5.6 - 4.56,1.4 (3.89,0.41) 2.8,0 - 1.4,0 (0.51,0.41) 0.36,1.4; 3.03,1.7 - 4.35,-0.6"},
    {u"S", 5, "5.62,5.6 (5.47,6.59) 4.58,7 - 3.18,7 (2.09,6.59) 1.42,5.6 - 1.25,4.9 (1.4,3.91) 2.29,3.5 - 3.69,3.5 (4.58,3.09) 4.73,2.1 - 4.56,1.4 (3.89,0.41) 2.8,0 - 1.4,0 (0.51,0.41) 0.36,1.4"},
    {u"U", 5, "1.78,7 - 0.36,1.4 (0.51,0.41) 1.4,0 - 2.8,0 (3.89,0.41) 4.56,1.4 - 5.98,7"},
    {u"V", 5, "1.78,7 - 2.1,0 - 5.98,7"},
    {u"W", 6.5, "1.78,7 - 1.4,0 - 4.58,7 - 4.2,0 - 7.38,7"},
    {u"Y", 5, "1.78,7 - 2.99,3.5 - 5.98,7; 2.99,3.5 - 2.1,0"},
    {u"Z", 5, "1.78,7 - 5.98,7 - 0,0 - 4.2,0"},
    {u"b", 4.5, "1.78,7 - 0,0 - 2.5,0 (3.28,0.29) 3.75,1 - 4.49,3.9 (4.38,4.61) 3.75,4.9 - 1.25,4.9"},
    {u"d", 4.5, "5.28,7 - 3.5,0 - 1,0 (0.37,0.29) 0.25,1 - 0.99,3.9 (1.46,4.61) 2.25,4.9 - 4.75,4.9"},
    {u"f", 3.5, "0.8,0 - 2.33,6 (2.8,6.71) 3.58,7 - 4.58,7; 1.25,4.9 - 3.65,4.9"},
    {u"g", 4.5, "3.5,0 - 1,0 (0.37,0.29) 0.25,1 - 0.99,3.9 (1.46,4.61) 2.25,4.9 - 4.75,4.9 - 3.22,-1.1 (2.75,-1.81) 1.97,-2.1 - -0.53,-2.1"},
    {u"h", 4.5, "1.78,7 - 0,0; 1.25,4.9 - 3.75,4.9 (4.38,4.61) 4.49,3.9 - 3.5,0"},
    {u"i", 2, "0.4,0 - 1.65,4.9; 1.6,6.3 (2.1,6.7) 2.4,6.3 (1.9,5.9) 1.6,6.3"},
    {u"j", 2.5, "2.65,4.9 - 1.12,-1.1 (0.65,-1.81) -0.13,-2.1 - -0.43,-2.1; 2.6,6.3 (3.1,6.7) 3.4,6.3 (2.9,5.9) 2.6,6.3"},
    {u"k", 4.5, "1.78,7 - 0,0; 4.75,4.9 - 0.36,1.4; 3.5,0 - 1.61,2.4"},
    {u"l", 2, "2.18,7 - 0.4,0"},
    {u"q", 4.5, "2.97,-2.1 - 4.75,4.9 - 2.25,4.9 (1.46,4.61) 0.99,3.9 - 0.25,1 (0.37,0.29) 1,0 - 3.5,0"},
    {u"r", 3.5, "0,0 - 1.25,4.9; 0.99,3.9 (1.46,4.61) 2.25,4.9 - 4.05,4.9"},
    {u"s", 4.5, "4.49,3.9 (4.38,4.61) 3.75,4.9 - 2.25,4.9 (1.46,4.61) 0.99,3.9 - 0.88,3.45 (0.99,2.74) 1.62,2.45 - 3.12,2.45 (3.76,2.16) 3.87,1.45 - 3.75,1 (3.28,0.29) 2.5,0 - 1,0 (0.37,0.29) 0.25,1"},
    {u"t", 3.5, "2.4,6.3 - 1.05,1 (1.17,0.29) 1.8,0 - 2.6,0; 1.25,4.9 - 3.65,4.9"},
    {u"v", 4.5, "1.25,4.9 - 1.75,0 - 4.75,4.9"},
    {u"w", 6, "1.25,4.9 - 1.22,0 - 3.7,4.9 - 3.68,0 - 6.15,4.9"},
    {u"z", 4.5, "1.25,4.9 - 4.75,4.9 - 0,0 - 3.5,0"},
    // The signs of numbers, so that a value written with an exponent keeps its sign.
    {u"+", 5, "1,3.5 - 4.5,3.5; 2.3,1.75 - 3.19,5.25"},
    {u"-", 4.5, "1,3.5 - 3.9,3.5"},
    // Punctuation and the signs of both keyboard layouts and of a workshop's notes. Their
    // dots are rings of two arcs, as large as the dot of "." (radius 0.5 at height 1).
    {u",", 2, "0.17,1 (0.8,1.5) 1.17,1 (0.55,0.5) 0.17,1; 1.17,1 (0.85,0) -0.15,-1"},
    {u":", 2, "0.17,1 (0.8,1.5) 1.17,1 (0.55,0.5) 0.17,1; 0.99,4.2 (1.62,4.7) 1.99,4.2 (1.36,3.7) 0.99,4.2"},
    {u";", 2, "0.99,4.2 (1.62,4.7) 1.99,4.2 (1.36,3.7) 0.99,4.2; 0.17,1 (0.8,1.5) 1.17,1 (0.55,0.5) 0.17,1; 1.17,1 (0.85,0) -0.15,-1"},
    {u"!", 2, "2.2,7 - 1.08,2.6; 0.17,1 (0.8,1.5) 1.17,1 (0.55,0.5) 0.17,1"},
    {u"?", 4.5, "1.42,5.6 (2.09,6.59) 3.18,7 - 3.88,7 (4.77,6.59) 4.92,5.6 - 4.82,5.2 (4.16,4.21) 3.07,3.8 - 2.76,2.6; 1.85,1 (2.48,1.5) 2.85,1 (2.23,0.5) 1.85,1"},
    {u"\"", 3, "2.28,7 - 1.85,5.3; 3.48,7 - 3.05,5.3"},
    {u"'", 2, "2.28,7 - 1.85,5.3"},
    {u"(", 2.5, "3.76,7.7 (1.15,3.35) 1.55,-1"},
    {u")", 2.5, "2.26,7.7 (2.65,3.35) 0.05,-1"},
    {u"[", 2.5, "3.76,7.7 - 2.26,7.7 - 0.05,-1 - 1.55,-1"},
    {u"]", 2.5, "2.26,7.7 - 3.76,7.7 - 1.55,-1 - 0.05,-1"},
    {u"{", 3, "4.16,7.7 (3.45,7.44) 3.03,6.8 - 2.38,4.25 (1.96,3.61) 1.25,3.35 (1.82,3.09) 1.92,2.45 - 1.27,-0.1 (1.38,-0.74) 1.95,-1"},
    {u"}", 3, "2.36,7.7 (2.93,7.44) 3.03,6.8 - 2.38,4.25 (2.48,3.61) 3.05,3.35 (2.35,3.09) 1.92,2.45 - 1.27,-0.1 (0.85,-0.74) 0.15,-1"},
    {u"/", 3.5, "-0.43,-0.5 - 4.51,7.5"},
    {u"\\", 3.5, "2.21,7.5 - 2.47,-0.5"},
    {u"|", 2, "0.17,-1 - 2.38,7.7"},
    {u"=", 5, "0.76,2.6 - 4.26,2.6; 1.22,4.4 - 4.72,4.4"},
    {u"*", 4, "2.67,3.6 - 3.38,6.4; 1.63,4.3 - 4.41,5.7; 1.99,5.7 - 4.05,4.3"},
    {u"%", 5.5, "1.55,6.1 (2.68,7) 3.35,6.1 (2.22,5.2) 1.55,6.1; 2.83,0.9 (3.96,1.8) 4.63,0.9 (3.5,0) 2.83,0.9; 0,0 - 6.18,7"},
    {u"№", 7.5, "0,0 - 1.78,7 - 3.6,0 - 5.38,7; 5.59,4.3 - 5.8,5.1 (6.22,5.74) 6.93,6 (7.5,5.74) 7.6,5.1 - 7.39,4.3 (6.97,3.66) 6.26,3.4 (5.7,3.66) 5.59,4.3; 5.08,2.3 - 6.88,2.3"},
    {u"#", 5, "1.28,0.7 - 2.7,6.3; 2.88,0.7 - 4.3,6.3; 0.61,2.4 - 4.41,2.4; 1.17,4.6 - 4.97,4.6"},
    {u"@", 6.5, "4.57,4.6 - 4.01,2.4 (4.09,1.91) 4.53,1.7 (5.08,1.91) 5.41,2.4 - 6.02,4.8 (5.86,5.79) 4.98,6.2 - 2.98,6.2 (1.88,5.79) 1.22,4.8 - 0.36,1.4 (0.51,0.41) 1.4,0 - 3.6,0; 2.04,2.5 - 2.37,3.8 (2.74,4.37) 3.37,4.6 - 3.77,4.6 (4.28,4.37) 4.37,3.8 - 4.04,2.5 (3.66,1.93) 3.03,1.7 - 2.63,1.7 (2.13,1.93) 2.04,2.5"},
    {u"&", 5, "4,0 - 2.09,4.3 (3.68,7) 3.89,4.3 - 0.51,2 (0.27,0.56) 1.4,0 - 2,0 - 4.76,2.6"},
    {u"_", 5, "-0.18,-0.7 - 4.02,-0.7"},
    {u"<", 4.5, "5.03,6 - 0.89,3.5 - 3.75,1"},
    {u">", 4.5, "1.53,6 - 4.39,3.5 - 0.25,1"},
    {u"~", 4.5, "0.81,3.2 (1.87,4) 2.64,3.5 (3.41,3) 4.47,3.8"},
    {u"^", 4, "1.27,5 - 3.28,7 - 4.27,5"},
    {u"`", 2.5, "2.33,7.6 - 3.08,6.6"},
    {u"$", 5, "5.62,5.6 (5.47,6.59) 4.58,7 - 3.18,7 (2.09,6.59) 1.42,5.6 - 1.25,4.9 (1.4,3.91) 2.29,3.5 - 3.69,3.5 (4.58,3.09) 4.73,2.1 - 4.56,1.4 (3.89,0.41) 2.8,0 - 1.4,0 (0.51,0.41) 0.36,1.4; 1.9,-0.8 - 4.08,7.8"},
    {u"×", 5, "0.86,2 - 4.62,5; 1.62,5 - 3.86,2"},
    {u"±", 5, "1.17,4.2 - 4.67,4.2; 2.47,2.45 - 3.36,5.95; 0.35,1 - 3.85,1"},
    {u"°", 2.5, "1.55,6.1 (2.68,7) 3.35,6.1 (2.22,5.2) 1.55,6.1"},
    {u"Ø", 5, "0.36,1.4 - 1.42,5.6 (2.09,6.59) 3.18,7 - 4.58,7 (5.47,6.59) 5.62,5.6 - 4.56,1.4 (3.89,0.41) 2.8,0 - 1.4,0 (0.51,0.41) 0.36,1.4; -0.5,-0.4 - 6.48,7.4"},
    {u"ø", 4.5, "0.25,1 - 0.99,3.9 (1.46,4.61) 2.25,4.9 - 3.75,4.9 (4.38,4.61) 4.49,3.9 - 3.75,1 (3.28,0.29) 2.5,0 - 1,0 (0.37,0.29) 0.25,1; -0.5,-0.4 - 5.25,5.3"},
    {u"⌀", 5, "0.89,3.5 (3.52,5.6) 5.09,3.5 (2.46,1.4) 0.89,3.5; -0.5,-0.4 - 6.48,7.4"},
    {u"«", 4, "2.44,4.5 - 0.62,2.45 - 1.4,0.4; 4.04,4.5 - 2.22,2.45 - 3,0.4"},
    {u"»", 4, "1.14,4.5 - 1.92,2.45 - 0.1,0.4; 2.74,4.5 - 3.52,2.45 - 1.7,0.4"},
    {u"–", 4.5, "0.72,2.45 - 4.22,2.45"},
    {u"—", 7, "0.72,2.45 - 6.82,2.45"},
    {u"…", 6, "0.17,1 (0.8,1.5) 1.17,1 (0.55,0.5) 0.17,1; 2.17,1 (2.8,1.5) 3.17,1 (2.55,0.5) 2.17,1; 4.17,1 (4.8,1.5) 5.17,1 (4.55,0.5) 4.17,1"},
    {u"·", 2, "0.81,3.5 (1.44,4) 1.81,3.5 (1.18,3) 0.81,3.5"},
    {u"÷", 5, "0.99,3.5 - 4.49,3.5; 2.72,5.4 (3.35,5.9) 3.72,5.4 (3.1,4.9) 2.72,5.4; 1.76,1.6 (2.38,2.1) 2.76,1.6 (2.13,1.1) 1.76,1.6"},
    {u"≈", 4.5, "0.58,2.3 (1.64,3.1) 2.41,2.6 (3.18,2.1) 4.24,2.9; 1.04,4.1 (2.1,4.9) 2.87,4.4 (3.64,3.9) 4.7,4.7"},
    {u"≤", 4.5, "5.1,6.3 - 1.07,4.2 - 4.03,2.1; 0.2,0.8 - 3.7,0.8"},
    {u"≥", 4.5, "1.6,6.3 - 4.57,4.2 - 0.53,2.1; 0.2,0.8 - 3.7,0.8"},
    {u"’", 2, "1.88,6.6 (2.38,7) 2.68,6.6 (2.18,6.2) 1.88,6.6; 2.68,6.6 (2.4,5.8) 1.57,5"},
    {u"‘", 2, "1.87,5.4 (2.37,5.8) 2.67,5.4 (2.17,5) 1.87,5.4; 1.87,5.4 (2.15,6.2) 2.98,7"},
    {u"”", 3, "1.88,6.6 (2.38,7) 2.68,6.6 (2.18,6.2) 1.88,6.6; 2.68,6.6 (2.4,5.8) 1.57,5; 3.08,6.6 (3.58,7) 3.88,6.6 (3.38,6.2) 3.08,6.6; 3.88,6.6 (3.6,5.8) 2.77,5"},
    {u"“", 3, "1.87,5.4 (2.37,5.8) 2.67,5.4 (2.17,5) 1.87,5.4; 1.87,5.4 (2.15,6.2) 2.98,7; 3.07,5.4 (3.57,5.8) 3.87,5.4 (3.37,5) 3.07,5.4; 3.07,5.4 (3.35,6.2) 4.18,7"},
    {u"„", 3, "0.45,1 (0.96,1.4) 1.25,1 (0.75,0.6) 0.45,1; 1.25,1 (0.98,0.2) 0.15,-0.6; 1.65,1 (2.16,1.4) 2.45,1 (1.95,0.6) 1.65,1; 2.45,1 (2.18,0.2) 1.35,-0.6"},
    {u"₽", 5.5, "0.6,0 - 2.38,7 - 4.88,7 (5.77,6.59) 5.92,5.6 - 5.67,4.6 (5.01,3.61) 3.91,3.2 - 0.81,3.2; 0.43,1.7 - 3.23,1.7"},
};

// Latin letters drawn with the glyph of the Cyrillic letter that looks the same (the small
// italic "т", "п", "и" and "у" are the Latin "m", "n", "u" and "y").
const char16_t LatinLookAlikes[][2] = {
    {u'A', u'А'}, {u'B', u'В'}, {u'E', u'Е'}, {u'K', u'К'}, {u'M', u'М'}, {u'H', u'Н'},
    {u'O', u'О'}, {u'P', u'Р'}, {u'C', u'С'}, {u'T', u'Т'}, {u'X', u'Х'}, {u'a', u'а'},
    {u'e', u'е'}, {u'o', u'о'}, {u'p', u'р'}, {u'c', u'с'}, {u'x', u'х'}, {u'm', u'т'},
    {u'n', u'п'}, {u'u', u'и'}, {u'y', u'у'},
};

// The width table, in units of h/7. It is the font's own and differs from the advances of
// the glyphs for "1", the space, "Д", "О", "O" and "Э"; the stored widths of texts and
// the centring of dimension values use it. A character it does not list counts as far as
// the layout moves for it (the glyphs drawn after the table was made, the placeholder).
const struct
{
    // Multiplied by h/7 in strokeTextWidth, like an advance, but it does not move the cursor when
    // the text is drawn.
    double units;
    // Each code unit up to the terminating zero is a key of its own. The characters are looked up
    // as they stand in the text, before any look-alike is substituted, so a Latin letter needs its
    // own entry beside the Cyrillic one.
    const char16_t *characters;
} WidthTable[] = {
    {2, u"."},
    {4, u"сc"},
    {4.5, u"1 ГЕEЗСCаaбвгдеeзийклноoпрpухxцч-"},
    {5, u"БВBДИЙКKЛНHПРPТTУЧЬЯм+"},
    {6, u"023456789RАAМMОOХXЦЫЭЮжтфшщ"},
    {6.5, u"ЖФШЩЪ"},
};

// One edge of a glyph, independent of the height and the cursor; buildGlyph applies both when it
// makes the points.
struct Stroke
{
    // Decides how the arrays below are read: a segment ends at index 1 and leaves index 2 at zero,
    // while an arc passes through index 1 and ends at index 2.
    bool arc = false;
    double y[3] = {0, 0, 0}, z[3] = {0, 0, 0}; // start, (middle,) end in units of u
};

// A parsed row of GlyphTable. A default one, with no advance and no strokes, is what a lookup with
// value() yields for an unknown character.
struct Glyph
{
    double advance = 0;
    QVector<Stroke> strokes;
};

// Reads "y,z" with or without parentheses, so end points and arc middles share one parser. The
// result is true when both halves are numbers. Without exactly two halves y and z keep their
// values; a half that is not a number sets its coordinate to 0.
bool parsePoint(QString token, double &y, double &z)
{
    // The token is the function's own copy, so stripping the parentheses leaves the caller's list
    // as it was.
    token.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    const QStringList parts = token.split(QLatin1Char(','));
    bool okY = false, okZ = false;
    if (parts.size() == 2) {
        y = parts[0].toDouble(&okY);
        z = parts[1].toDouble(&okZ);
    }
    return okY && okZ;
}

// Turns a row's text into strokes by walking it with a current point. "2.87,0 - 1.12,0 (0.42,0.49)
// 0.35,1.26" gives a segment from 2.87,0 to 1.12,0, then an arc from there through 0.42,0.49 to
// 0.35,1.26.
QVector<Stroke> parseStrokes(const char *text)
{
    QVector<Stroke> strokes;
    // A semicolon lifts the pen: the next chain sets its own start, and no stroke joins it to the
    // end of the previous one.
    for (const QString &chain : QString::fromLatin1(text).split(QLatin1Char(';'))) {
        const QStringList tokens = chain.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        double y = 0, z = 0;
        // value(0) yields an empty string for an empty chain, where an index would be out of
        // range. The point then stays at 0,0 and the loop below does not run.
        parsePoint(tokens.value(0), y, z);
        // After the start point the tokens come in pairs, a connector and the point it leads to,
        // hence the step of two. A last connector without a point makes no stroke.
        for (int i = 1; i + 1 < tokens.size(); i += 2) {
            Stroke stroke;
            stroke.y[0] = y;
            stroke.z[0] = z;
            // The whole token is compared, so the minus of a coordinate such as -0.52,-2.1 is not
            // taken for the sign of a segment.
            if (tokens[i] == QLatin1String("-")) {
                parsePoint(tokens[i + 1], stroke.y[1], stroke.z[1]);
                // The end becomes the current point, from which the next stroke of the chain
                // starts.
                y = stroke.y[1];
                z = stroke.z[1];
            } else {
                // Here the connector is itself a point, the middle of the arc, and the token after
                // it is the end.
                stroke.arc = true;
                parsePoint(tokens[i], stroke.y[1], stroke.z[1]);
                parsePoint(tokens[i + 1], stroke.y[2], stroke.z[2]);
                y = stroke.y[2];
                z = stroke.z[2];
            }
            strokes << stroke;
        }
    }
    return strokes;
}

// The parsed font, keyed by the character of each row. It is built on the first call and kept for
// the rest of the program, so the references and iterators taken from it stay valid while a text
// is laid out.
const QHash<QChar, Glyph> &glyphs()
{
    static const QHash<QChar, Glyph> table = [] {
        QHash<QChar, Glyph> out;
        for (const GlyphRow &row : GlyphTable)
            out.insert(QChar(row.glyph[0]), Glyph{row.advance, parseStrokes(row.strokes)});
        return out;
    }();
    return table;
}

// WidthTable spread out to one entry per character, built once on first use. A character written
// in two rows would take the width of the later one.
const QHash<QChar, double> &widths()
{
    static const QHash<QChar, double> table = [] {
        QHash<QChar, double> out;
        for (const auto &row : WidthTable)
            for (const char16_t *c = row.characters; *c; ++c)
                out.insert(QChar(*c), row.units);
        return out;
    }();
    return table;
}

// Moves the shape rigidly, the geometry kept and the motion taken as its location.
void moveShape(TopoDS_Shape &shape, const gp_Trsf &motion)
{
    shape = transformedShape(shape, motion);
}

// Turns the shape about an axis through the origin, wherever the shape lies. The lettering must
// therefore be turned while its start is still at the origin; after a translation the same call
// would swing it along a circle.
void rotateAbout(TopoDS_Shape &shape, const gp_Dir &axis, double degrees)
{
    // An unturned shape is left as it is, without an identity motion applied to it.
    if (degrees == 0.0)
        return;
    gp_Trsf rotation;
    rotation.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), axis), degrees * DegreesToRadians);
    moveShape(shape, rotation);
}

// Characters a line shows as room only: the space, the tab and the fixed and narrow spaces.
bool isBlank(char32_t c)
{
    // The range ends at U+200A because U+200B has no width and belongs to isInvisible. Wide or
    // narrow, these characters all get the same kBlankAdvance in the layout.
    return c == u' ' || c == u'\t' || c == 0x00A0 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F
        || c == 0x3000;
}

// Characters that show nothing in a line of text by their nature: the soft hyphen, the
// zero-width spaces and joiners, the byte-order mark.
bool isInvisible(char32_t c)
{
    return c == 0x00AD || (c >= 0x200B && c <= 0x200D) || c == 0x2060 || c == 0xFEFF;
}

// Serves the drawing of a blank. The measured width of the plain space comes from WidthTable
// instead, where it counts 4.5.
constexpr double kBlankAdvance = 4.0;
constexpr double kPlaceholderAdvance = 4.5;
// Shared by the box that is drawn and by strokeCount, so that the count keeps matching the edges.
constexpr int kPlaceholderStrokes = 4;

// What the layout does with one character of a text (a pair of surrogates is one).
struct Letter
{
    // Within Letter the enumerator Glyph hides the struct of the same name. Dot is a kind of its
    // own because it is drawn as a circle rather than looked up in the table.
    enum Kind { Glyph, Dot, Blank, Nothing, Placeholder } kind;
    QChar glyph;   // the glyph drawn, for Glyph
    char32_t code; // the character itself
    // Positions in the composed text, not in the typed one: an "И" followed by U+0306 is two units
    // as typed but one letter with units = 1 here.
    int at, units; // where its code units stand in the composed text, and how many
    // Points to a local string of forEachLetter, so it is valid only while the callback runs; a
    // Letter must not be kept beyond that.
    const QString *composed;
};

// Calls f(letter) for each character of the text, in order. The text is laid out composed
// (Unicode NFC): a letter pasted as its base and a combining mark ("Е" + U+0308, "И" + U+0306)
// is the one character the font draws (Ё, Й); the stored text stays as it was typed.
template<typename F>
void forEachLetter(const QString &typed, F f)
{
    // Held in a local because every letter points to it during the loop.
    const QString text = typed.normalized(QString::NormalizationForm_C);
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Starts as a placeholder, so a character that none of the branches below claims ends up
        // as a box instead of vanishing from the text.
        Letter letter{Letter::Placeholder, QChar(), c.unicode(), i, 1, &text};
        // A complete pair stays a placeholder, since glyphs are keyed by single code units. A lone
        // half does not enter here; it finds no glyph further down and becomes a placeholder of
        // one unit.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            letter.code = QChar::surrogateToUcs4(c, text.at(i + 1));
            letter.units = 2;
            // Steps over the low half. The letter already holds the index of the high half, so a
            // pair at 3 gives at = 3 and units = 2, and the next letter starts at 5.
            ++i;
        } else if (c == QLatin1Char('.')) {
            // Must be decided before the glyph lookup: the table has no row for the full stop,
            // which would otherwise be drawn as a box.
            letter.kind = Letter::Dot;
        } else if (isBlank(c.unicode())) {
            letter.kind = Letter::Blank;
        } else if (isInvisible(c.unicode())) {
            // Such a character moves nothing and draws nothing, and missingGlyphs does not report
            // it.
            letter.kind = Letter::Nothing;
        } else if (!(letter.glyph = TextCommand::glyphFor(c)).isNull()) {
            letter.kind = Letter::Glyph;
        }
        f(letter);
    }
}

// How far the layout moves for a letter, in units of h/7.
double letterAdvance(const Letter &letter)
{
    // Gives in numbers the same movement that the drawing methods apply to the cursor.
    // buildStrokeText uses it for letters without strokes, and strokeTextWidth for characters the
    // width table does not list.
    switch (letter.kind) {
    case Letter::Glyph:
        return TextCommand::glyphAdvance(letter.glyph);
    case Letter::Dot:
        // Has to agree with the advance of 2h/7 in strokeDot.
        return 2.0;
    case Letter::Blank:
        return kBlankAdvance;
    case Letter::Nothing:
        return 0.0;
    case Letter::Placeholder:
        break;
    }
    return kPlaceholderAdvance;
}

// How a character the font cannot draw is named to the user: itself in quotes when it can
// be shown, and its code.
QString characterName(const Letter &letter)
{
    const QString &text = *letter.composed;
    // Four digits are the minimum, filled with zeros, and longer codes keep their length: 0xE9
    // becomes U+00E9 and 0x1F600 becomes U+1F600. The hexadecimal digits come in lower case, hence
    // toUpper.
    const QString code = QStringLiteral("U+%1").arg(uint(letter.code), 4, 16, QLatin1Char('0')).toUpper();
    const QChar first = text.at(letter.at);
    // A control character or a lone surrogate would leave the quotes empty or garbled, so such a
    // character is named by its code alone. A surrogate pair is shown without this test, as its
    // first half says nothing about the whole character.
    const bool shown = letter.units == 2 || (first.isPrint() && first.category() != QChar::Other_PrivateUse);
    return shown ? QStringLiteral("«%1» (%2)").arg(text.mid(letter.at, letter.units), code) : code;
}

} // namespace

// Makes a straight edge whose parameter is the distance from start, because the line's direction
// has unit length. The ends therefore lie at the parameters 0 and length.
TopoDS_Edge TextCommand::strokeSegment(const gp_Pnt &start, const gp_Pnt &end) const
{
    const double length = start.Distance(end);
    // Checked before the division below. Since the limit is practically zero, short strokes of
    // small lettering pass, but a text drawn with h = 0 collapses its segments and ends in this
    // exception.
    if (length <= DBL_MIN)
        throw Standard_ConstructionError("strokeSegment: the ends coincide");
    const gp_XYZ direction = (end.XYZ() - start.XYZ()) / length;
    const Handle(Geom_Line) line = new Geom_Line(start, gp_Dir(direction));
    return modeling::makeCurveEdge(line, 0.0, length, {start, end}, {0.0, length});
}

TopoDS_Edge TextCommand::strokeArc(const gp_Pnt &start, const gp_Pnt &through, const gp_Pnt &end) const
{
    // Points that define no circle fail alike, whichever of them coincide.
    const gp_Vec span(start, end), bend(start, through);
    // The cross product is zero when two of the points coincide or all three lie on one line, such
    // as 0,0 then 1,0 then 2,0. An arc that returns to its start is refused too, which is why a
    // ring in the table needs two arcs.
    if (span.Crossed(bend).Magnitude() <= DBL_MIN)
        throw StdFail_NotDone("strokeArc: the points define no circle");
    // The middle point selects which of the two arcs between start and end is taken, so swapping
    // it with an end would change the shape.
    const Handle(Geom_TrimmedCurve) arc = GC_MakeArcOfCircle(start, through, end).Value();
    return modeling::makeCurveEdge(arc, arc->FirstParameter(), arc->LastParameter(), {start, end},
                                   {arc->FirstParameter(), arc->LastParameter()});
}

void TextCommand::strokeDot(double &cursor, const double &h, TopoDS_Shape &out) const
{
    // At h = 7 the advance is 2, which puts the centre 2/3 after the cursor at height 1 and gives
    // a radius of 0.5. The circle's normal is the X axis, as the lettering lies in the YZ plane.
    const double advance = 2.0 * h / 7.0;
    const gp_Circ circle(gp_Ax2(gp_Pnt(0, cursor + advance / 3.0, advance / 2.0), gp_Dir(1, 0, 0)),
                         advance / 4.0);
    // A full circle is one closed edge, and strokeCount counts it as one.
    out = BRepBuilderAPI_MakeEdge(circle).Edge();
    cursor += advance;
}

// Draws one glyph from the cursor on and moves the cursor past it. The character must be a key of
// the table, as glyphFor returns it. For an unknown one the result is false, with cursor and out
// untouched.
bool TextCommand::buildGlyph(QChar glyph, double &cursor, const double &h, TopoDS_Shape &out) const
{
    const auto found = glyphs().constFind(glyph);
    if (found == glyphs().constEnd())
        return false;
    // Seven units make the full height h of a capital letter; the same factor scales the widths.
    const double unit = h / 7.0;
    // Reads the cursor by reference at each call, so the cursor must not move until the last
    // stroke is built.
    const auto point = [&](const Stroke &s, int i) { return gp_Pnt(0, cursor + s.y[i] * unit, s.z[i] * unit); };
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    // The strokes become separate edges of a compound, not a joined wire, so chains that do not
    // touch need no special care.
    for (const Stroke &stroke : found->strokes) {
        if (stroke.arc)
            builder.Add(compound, strokeArc(point(stroke, 0), point(stroke, 1), point(stroke, 2)));
        else
            builder.Add(compound, strokeSegment(point(stroke, 0), point(stroke, 1)));
    }
    out = compound;
    // Comes after the strokes, which are placed from the old cursor. If a stroke throws, neither
    // out nor the cursor has changed.
    cursor += found->advance * unit;
    return true;
}

// Maps a typed character to the key of its glyph: Latin "A" gives the Cyrillic letter, "R" gives
// itself because it has its own row, and a character without a glyph gives a null QChar, which
// forEachLetter turns into a placeholder.
QChar TextCommand::glyphFor(QChar character)
{
    // Searched before the table, so for the letters listed there the Cyrillic glyph is used even
    // if a row for the Latin one were added.
    for (const auto &pair : LatinLookAlikes)
        if (character == QChar(pair[0]))
            return QChar(pair[1]);
    return glyphs().contains(character) ? character : QChar();
}

double TextCommand::glyphAdvance(QChar glyph)
{
    // Expects a key returned by glyphFor. A Latin "A" passed directly is not in the table and
    // would yield an advance of 0.
    return glyphs().value(glyph).advance;
}

// Lists the rows of the table only. The Latin look-alikes, the full stop and the blanks can be
// laid out too but are not included.
QString TextCommand::glyphCharacters()
{
    QString out;
    for (const GlyphRow &row : GlyphTable)
        out += QChar(row.glyph[0]);
    return out;
}

// Lays the text out along the Y axis from the origin, with the baseline at z = 0, then turns the
// whole lettering and moves it into place. An empty text yields an empty compound, not a null
// shape.
void TextCommand::buildStrokeText(const QString &text, const double &h, const double &x, const double &y,
                                  const double &z, const double &angleY, const double &angleX,
                                  const double &angleZ, TopoDS_Shape &out) const
{
    BRep_Builder builder;
    TopoDS_Compound lettering;
    builder.MakeCompound(lettering);
    double cursor = 0.0;
    forEachLetter(text, [&](const Letter &letter) {
        // Stays null for a letter that draws nothing, which the test after the switch relies on.
        TopoDS_Shape glyph;
        switch (letter.kind) {
        case Letter::Glyph:
            // The result needs no check, because a letter of this kind carries a key that glyphFor
            // has found.
            buildGlyph(letter.glyph, cursor, h, glyph);
            break;
        case Letter::Dot:
            strokeDot(cursor, h, glyph);
            break;
        case Letter::Placeholder:
            strokePlaceholder(cursor, h, glyph);
            break;
        default:
            // Blanks and invisible characters arrive here: a blank moves the cursor by 4h/7, an
            // invisible one by nothing.
            cursor += letterAdvance(letter) * h / 7.0;
            break;
        }
        // A null shape cannot be added to a compound.
        if (!glyph.IsNull())
            builder.Add(lettering, glyph);
    });
    TopoDS_Shape placed = lettering;
    // The order matters, since the turns are about fixed axes and do not commute. With angleY and
    // angleX both 90, the upward direction (0, 0, 1) goes to (1, 0, 0) and stays there; turned
    // about X first it would end at (0, -1, 0).
    rotateAbout(placed, gp_Dir(0, 1, 0), angleY);
    rotateAbout(placed, gp_Dir(1, 0, 0), angleX);
    rotateAbout(placed, gp_Dir(0, 0, 1), angleZ);
    // The move comes last, so that x, y, z is the point where the start of the baseline lands,
    // whatever the angles are.
    if (x != 0.0 || y != 0.0 || z != 0.0) {
        gp_Trsf translation;
        translation.SetTranslation(gp_Vec(x, y, z));
        moveShape(placed, translation);
    }
    out = placed;
}

void TextCommand::strokePlaceholder(double &cursor, const double &h, TopoDS_Shape &out) const
{
    // The box of a character cell, leaning as the letters do.
    const double unit = h / 7.0;
    // At h = 7 and cursor 0 the corners are 0,0 then 3.5,0 then 5.28,7 then 1.78,7. The lean
    // equals that of upright stems in the table, such as the one of "Г".
    const double lean = 1.78, width = 3.5, top = 7.0;
    // Listed in order round the box, because the loop below joins neighbours; another order would
    // draw the diagonals.
    const gp_Pnt corners[kPlaceholderStrokes] = {gp_Pnt(0, cursor, 0), gp_Pnt(0, cursor + width * unit, 0),
                                                 gp_Pnt(0, cursor + (width + lean) * unit, top * unit),
                                                 gp_Pnt(0, cursor + lean * unit, top * unit)};
    BRep_Builder builder;
    TopoDS_Compound box;
    builder.MakeCompound(box);
    // The remainder leads the fourth side from corner 3 back to corner 0 and closes the box.
    for (int i = 0; i < kPlaceholderStrokes; ++i)
        builder.Add(box, strokeSegment(corners[i], corners[(i + 1) % kPlaceholderStrokes]));
    out = box;
    cursor += kPlaceholderAdvance * unit;
}

// Tells how many edges buildStrokeText would make, without building geometry or needing a height.
// "A." gives 4: three segments of the letter and the circle of the dot. A change in how a kind of
// letter is drawn has to be followed here.
qint64 TextCommand::strokeCount(const QString &text)
{
    qint64 count = 0;
    forEachLetter(text, [&](const Letter &letter) {
        switch (letter.kind) {
        case Letter::Glyph:
            count += glyphs().value(letter.glyph).strokes.size();
            break;
        case Letter::Dot:
            ++count;
            break;
        case Letter::Placeholder:
            count += kPlaceholderStrokes;
            break;
        default:
            break;
        }
    });
    return count;
}

// Measures with WidthTable rather than the drawn advances, so the result can differ from the final
// cursor. For "1 0" at h = 7 it is 4.5 + 4.5 + 6 = 15, while the drawing moves by 4 + 4 + 6 = 14.
// The overhang of leaning tops is not added.
double TextCommand::strokeTextWidth(const QString &text, const double &h) const
{
    double width = 0.0;
    forEachLetter(text, [&](const Letter &letter) {
        // The table is keyed by single code units, so a surrogate pair skips the lookup and takes
        // the placeholder's advance.
        const auto listed = letter.units == 1 ? widths().constFind(letter.composed->at(letter.at)) : widths().constEnd();
        width += (listed != widths().constEnd() ? *listed : letterAdvance(letter)) * h / 7.0;
    });
    return width;
}

// Composes the message about characters drawn as boxes, naming them in the order of their first
// appearance. The result is a null string when the text has none, so callers can test it for
// emptiness.
QString TextCommand::missingGlyphs(const QString &text)
{
    // Keeps the message short for a text in a script the font lacks.
    constexpr int kMostNamed = 10;
    QStringList named;
    QSet<char32_t> seen;
    forEachLetter(text, [&](const Letter &letter) {
        if (letter.kind == Letter::Placeholder && !seen.contains(letter.code)) {
            // Recorded even when the list of names is full, because the remainder and the choice
            // between singular and plural are taken from this set.
            seen.insert(letter.code);
            if (named.size() < kMostNamed)
                named << characterName(letter);
        }
    });
    if (named.isEmpty())
        return QString();
    QString list = named.join(QStringLiteral(", "));
    // With 12 different characters the first 10 are named and the remaining 2 are given as a
    // number.
    if (seen.size() > named.size())
        list += QStringLiteral(" и ещё %1").arg(seen.size() - named.size());
    // Both parts are passed to one arg call, so a percent sign within the names could not be
    // mistaken for a place to fill in.
    return QStringLiteral("В шрифте нет начертания для %1 %2: на месте каждого нарисована рамка.")
        .arg(seen.size() == 1 ? QStringLiteral("знака") : QStringLiteral("знаков"), list);
}
