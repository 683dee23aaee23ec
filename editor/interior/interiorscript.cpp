/*
 * Adds three functions to the macro language: one passes four numbers to the facade's room
 * operation, one places a prototype piece and one opens a piece's parameter window. Each reports a
 * mistake through fail() and otherwise leaves the work to the facade, placePrototype() or
 * EditProtoDialog. AddProto records its new piece with appendScriptObject(), while EditProto
 * searches by name among scriptObjectTags(). The factory installed at the end gives every
 * MacroEngine it makes these functions.
 */
#include "editor/interior/interiorscript.h"

#include "editor/core/applicationglobals.h"
#include "editor/core/macroanalizer.h"
#include "editor/core/objectlayout.h"
#include "editor/core/objectqueries.h"
#include "editor/core/protoregistry.h"
#include "editor/interior/editprotodialog.h"
#include "editor/interior/protoplacement.h"
#include "editor/modeling/objecttransformer.h"
#include "editor/script/macroengine.h"
#include "editor/script/scriptsupport.h"

#include <QScriptEngine>

#include <cmath>

namespace {

using namespace script;

QScriptValue scriptRoom(QScriptContext *context, QScriptEngine *)
{
    double v[4];
    // A missing or non-numeric argument counts as 0, so room(4000) passes 4000, 0, 0, 0.
    for (int i = 0; i < 4; ++i)
        v[i] = context->argument(i).isNumber() ? context->argument(i).toNumber() : 0.0;
    QString refusal;
    if (!macroAnalizer()->room(v[0], v[1], v[2], v[3], true, &refusal))
        return fail(context, refusal + QStringLiteral("\nКоманда room."));
    return QScriptValue(false);
}

QScriptValue scriptAddProto(QScriptContext *context, QScriptEngine *)
{
    if (!requireDocument(context, "AddProto"))
        return QScriptValue(false);
    if (!numbers(context, 0, 3))
        return fail(context, QStringLiteral("Не хватает параметров для добавления прототипа\nКоманда AddProto. "
                                            "Минимальное количество параметров - 4,\nсреди которых номер прототипа "
                                            "и координаты его установки."));
    // The fraction is cut off: 12.9 selects prototype 12.
    const int protoId = int(std::trunc(context->argument(0).toNumber()));
    if (!protoInfos().contains(protoId))
        return fail(context, QStringLiteral("Не найден библиотечный элемент.\nНичего не создали."));
    if (!protoParameters(protoId))
        return fail(context, QStringLiteral("Пустая библиотека прототипов.\nНичего не создали."));
    MacroAnalizer *facade = macroAnalizer();
    // A failed macro has shown its error and written its history line; the document's
    // last object is then not the new piece, so nothing is recorded or moved.
    if (!placePrototype(protoId))
        return QScriptValue(false);
    // The new piece is identified only as the document's last object, so the tag must be read
    // before anything else adds one.
    const int last = facade->lastObjectTag();
    if (last == 0)
        return QScriptValue(false);
    const TDF_Label piece = objectLabel(facade->rootLabel(), last);
    appendScriptObject(objectName(piece), last);
    const QVector<double> move = readNumbers(context, 1, 3);
    // The coordinates are a shift from where the macro put the piece. AddProto(12, 100, 0, 0)
    // moves it 100 along x, and three zeros skip the transformation.
    if (move[0] != 0.0 || move[1] != 0.0 || move[2] != 0.0) {
        gp_Trsf shift;
        shift.SetTranslation(gp_Vec(move[0], move[1], move[2]));
        ObjectTransformer().transformObject(facade->rootLabel(), piece, shift, false);
    }
    return QScriptValue(false);
}

QScriptValue scriptEditProto(QScriptContext *context, QScriptEngine *)
{
    if (!context->argument(0).isString())
        return fail(context, QStringLiteral("Не хватает параметров для редактирования прототипа\nКоманда EditProto. "
                                            "Необходимо указать имя группы,\nиз которой сделан прототип."));
    if (!requireDocument(context, "EditProto"))
        return QScriptValue(false);
    const QString name = text(context, 0);
    const TDF_Label object = findObjectInTags(macroAnalizer()->rootLabel(), scriptObjectTags(), name);
    if (object.IsNull())
        return fail(context, QStringLiteral("Ошибка при выполнении команды EditProto.\nОбъект с именем %1 не найден.")
                                 .arg(name));
    bool ok = false;
    auto *dialog = new EditProtoDialog(object, &ok);
    // show() does not wait, so the script goes on while the window is open. It gets true even when
    // the constructor refused and the window was deleted.
    if (ok)
        dialog->show();
    else
        delete dialog;
    return QScriptValue(true);
}

} // namespace

void addInteriorScriptFunctions(QScriptEngine &engine)
{
    // EditProto is marked as reading: the call itself only opens the window, and the piece changes
    // later, when the entries are accepted.
    static const MacroEngine::Function functions[] = {
        {"room", scriptRoom, MacroEngine::ChangesDocument},
        {"AddProto", scriptAddProto, MacroEngine::ChangesDocument},
        {"EditProto", scriptEditProto, MacroEngine::ReadsDocument}};
    QScriptValue global = engine.globalObject();
    for (const MacroEngine::Function &function : functions)
        global.setProperty(QLatin1String(function.name), MacroEngine::newFunction(engine, function));
}

void registerInteriorScriptFunctions()
{
    registerScriptEngine();
    setMacroEngineFactory([]() {
        // Each call makes a new engine and keeps no pointer to it here, so it passes to whoever
        // called the factory.
        auto *engine = new MacroEngine;
        addInteriorScriptFunctions(engine->scriptEngine());
        return engine;
    });
}
