/*
 * Keeps one program-wide table of command descriptions and answers lookups by typed word or by id.
 * Registration starts in add or addBuilder, which register the builder function, store a
 * description and wrap the stored entry in a Registration, whose chained setters then fill in the
 * remaining fields. The lookup, availability, run and preview functions all read that same table,
 * so a command has to be registered before they can find it.
 */
#include "editor/core/commandregistry.h"

#include <Standard_Failure.hxx>

#include <QHash>

#include <memory>
#include <vector>

namespace {

// The vector owns the descriptions and both hashes only point at them. Holding each one through a
// unique_ptr keeps its address fixed when the vector grows.
struct Table
{
    std::vector<std::unique_ptr<CommandDescription>> entries;
    QHash<QString, CommandDescription *> words;
    QHash<QString, CommandDescription *> ids;
};

// A function-local static is built on first use, so registrations made during static
// initialisation find a ready table whatever the order of the source files.
Table &table()
{
    static Table instance;
    return instance;
}

// An id already present is overwritten in place, so pointers handed out earlier stay valid and now
// show the new description.
CommandDescription &insert(CommandDescription description)
{
    Table &t = table();
    CommandDescription *entry = t.ids.value(description.id, nullptr);
    if (entry) {
        // The old words must go before the assignment, while the entry still holds them; otherwise
        // a renamed command would still answer to its former word.
        for (const QString &word : {entry->russian, entry->english})
            t.words.remove(word);
        *entry = std::move(description);
    } else {
        t.entries.push_back(std::make_unique<CommandDescription>(std::move(description)));
        entry = t.entries.back().get();
        t.ids.insert(entry->id, entry);
    }
    // Empty words are skipped, so an entry from addBuilder is reachable by id alone. A word that
    // another entry already uses passes to the latest one.
    for (const QString &word : {entry->russian, entry->english})
        if (!word.isEmpty())
            t.words.insert(word, entry);
    return *entry;
}

} // namespace

namespace commands {

Registration &Registration::points(int count, int startMode, std::initializer_list<CommandStep> steps)
{
    m_d.form = CommandForm::Points;
    m_d.count = count;
    m_d.startMode = startMode;
    m_d.steps = steps;
    m_d.withIndex = false;
    return *this;
}

Registration &Registration::objects(int startMode)
{
    m_d.form = CommandForm::Names;
    m_d.startMode = startMode;
    return *this;
}

Registration &Registration::object(int startMode)
{
    m_d.form = CommandForm::FirstName;
    m_d.startMode = startMode;
    return *this;
}

// The second step's mode goes into nextMode, the field objectAndVector also uses for its vector
// step.
Registration &Registration::twoObjects(int startMode, int secondMode, bool cancelFirst)
{
    m_d.form = CommandForm::TwoNames;
    m_d.startMode = startMode;
    m_d.nextMode = secondMode;
    m_d.cancelFirst = cancelFirst;
    return *this;
}

Registration &Registration::objectAndVector(int startMode, int vectorMode)
{
    m_d.form = CommandForm::NameVector;
    m_d.startMode = startMode;
    m_d.nextMode = vectorMode;
    return *this;
}

Registration &Registration::objectAndValue(int startMode, const char *prompt, double initial)
{
    m_d.form = CommandForm::NameValue;
    m_d.startMode = startMode;
    m_d.valuePrompt = QString::fromUtf8(prompt);
    m_d.valueInitial = initial;
    return *this;
}

Registration &Registration::styledObjects(int startMode)
{
    m_d.form = CommandForm::StyledNames;
    m_d.startMode = startMode;
    return *this;
}

Registration &Registration::named(const char *base)
{
    m_d.nameBase = QString::fromUtf8(base);
    return *this;
}

Registration &Registration::history(const char *word)
{
    m_d.historyWord = QString::fromUtf8(word);
    return *this;
}

Registration &Registration::keepDisplay()
{
    m_d.redisplay = false;
    return *this;
}

Registration &Registration::withoutIndex()
{
    m_d.withIndex = false;
    return *this;
}

Registration &Registration::needs(const char *parts)
{
    m_d.needs = QString::fromUtf8(parts);
    return *this;
}

Registration &Registration::previewedBy(const PreviewFunction &preview)
{
    m_d.preview = preview;
    return *this;
}

Registration &Registration::action(const char *text, const char *toolTip, const char *icon, const char *menuPlace)
{
    m_d.actionText = QString::fromUtf8(text);
    m_d.actionTip = QString::fromUtf8(toolTip);
    m_d.icon = QString::fromUtf8(icon);
    m_d.menuPlace = QString::fromUtf8(menuPlace);
    return *this;
}

// The id is the English word, or the Russian one when the English is empty. The history word
// starts as the Russian word and history() can replace it.
Registration add(const char *russian, const char *english, const char *builderId, const BuilderFunction &builder)
{
    CommandDescription description;
    description.russian = QString::fromUtf8(russian);
    description.english = QString::fromUtf8(english);
    description.id = description.english.isEmpty() ? description.russian : description.english;
    description.builderId = QString::fromLatin1(builderId);
    description.historyWord = description.russian;
    builders::registerBuilder(description.builderId, builder);
    return Registration(insert(std::move(description)));
}

Registration addBuilder(const char *id, const char *builderId, const BuilderFunction &builder)
{
    CommandDescription description;
    description.id = QString::fromLatin1(id);
    description.builderId = QString::fromLatin1(builderId);
    builders::registerBuilder(description.builderId, builder);
    return Registration(insert(std::move(description)));
}

const CommandDescription *find(const QString &word)
{
    return table().words.value(word, nullptr);
}

const CommandDescription *byId(const QString &id)
{
    return table().ids.value(id, nullptr);
}

// Calls partsAvailable, which calls back here for parts that are commands, so needs are followed
// through several levels and must not form a cycle.
bool available(const CommandDescription &description)
{
    return builders::hasBuilder(description.builderId) && partsAvailable(description.needs);
}

// Parts are separated by spaces and all must be present; an empty list is satisfied. With "A B",
// where A is a builder and B a command id, A passes at once and B passes only if its own builder
// and needs do.
bool partsAvailable(const QString &parts)
{
    for (const QString &part : parts.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (builders::hasBuilder(part) || builders::hasDialog(part))
            continue;
        const CommandDescription *command = byId(part);
        if (!command || !available(*command))
            return false;
    }
    return true;
}

// An unknown id gives a null string and calls no builder. Availability is not checked here.
QString run(const QString &id, BuilderCall &call)
{
    const CommandDescription *command = byId(id);
    return command ? builders::runBuilder(command->builderId, call) : QString();
}

// A null shape stands for an unknown id, a command without a preview function, or a geometry
// failure; exceptions of other types still reach the caller.
TopoDS_Shape preview(const QString &id, const PreviewCall &call)
{
    const CommandDescription *command = byId(id);
    if (!command || !command->preview)
        return TopoDS_Shape();
    try {
        return command->preview(call);
    } catch (const Standard_Failure &) {
        return TopoDS_Shape();
    }
}

// Entries come in order of first registration, since registering an id again keeps its place.
QVector<const CommandDescription *> all()
{
    QVector<const CommandDescription *> out;
    for (const auto &entry : table().entries)
        out << entry.get();
    return out;
}

// Destroys the descriptions, so pointers obtained from find, byId or all must not be used
// afterwards. Builders registered through add and addBuilder are not removed here.
void clear()
{
    Table &t = table();
    t.words.clear();
    t.ids.clear();
    t.entries.clear();
}

} // namespace commands
