/*
 * Keeps the company menu in memory as rows of text, one string per Campo value, and moves it
 * between there and a key=value file. ReadFile replaces all rows and remembers the path, which
 * SaveFile later writes to. Lookups, additions and removals touch only the rows, so a change is
 * lost unless SaveFile follows. Removing a row shifts the later ones down, so an index held across
 * a removal must be looked up again.
 */
#include "core/clsIni.h"

#include "controls/ArchivoPrivado.h"
#include "core/DataFolder.h"
#include "core/Secrets.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

namespace {
// The position of each key is its Campo number, so both lists must keep the same order. A renamed
// key would leave that field empty when an existing file is read.
const char* const kKeys[clsIni::NumCampos] = {"Nombre", "Grupo", "Servidor", "Ubicacion", "BaseDatos",
                                              "Usuario", "Clave", "Red", "Consolidar", "Inicio"};

// ReadFile and SaveFile both ask here, so that a field sealed on writing is also unsealed on
// reading.
bool secreto(int field)
{
    return field == clsIni::Usuario || field == clsIni::Clave;
}

// Only outer blanks are dropped; dbFind ignores case in its own comparison.
QString sameDb(const QString& db)
{
    return db.trimmed();
}
} // namespace

QString clsIni::archivo()
{
    return kv::dataFile(QStringLiteral("Kronvale.MNU"));
}

bool clsIni::ReadFile(const QString& path)
{
    m_path = path.isEmpty() ? archivo() : path;
    m_rows.clear();
    m_error.clear();
    QFile f(m_path);
    if (!f.exists()) return true;
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_error = QStringLiteral("No se pudo leer el archivo de empresas ") + m_path + QStringLiteral(": ") + f.errorString();
        return false;
    }
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    // Points into m_rows and is set again after every append, since appending may move the rows.
    QStringList* row = nullptr;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // The limit counts section headers, including nameless ones that are removed only
            // after the loop.
            if (m_rows.size() >= kMaxEmpresas) break;
            m_rows.append(QStringList());
            row = &m_rows.last();
            // Every row gets its ten fields at once, so a key absent from the file reads as empty
            // and at(field) stays in range.
            for (int i = 0; i < NumCampos; ++i) row->append(QString());
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // Skips lines before the first section and lines without a key. The first "=" splits, so
        // "Ubicacion=a=b" gives "a=b".
        if (!row || eq <= 0) continue;
        const QString key = line.left(eq).trimmed();
        QString value = line.mid(eq + 1);
        for (int i = 0; i < NumCampos; ++i) {
            if (key.compare(QLatin1String(kKeys[i]), Qt::CaseInsensitive) != 0) continue;
            if (secreto(i) && !value.isEmpty()) {
                bool ok = false;
                value = Secrets::unseal(value, &ok);
                if (!ok) value.clear(); // sealed under another installation's key: ask again
            }
            (*row)[i] = value;
        }
    }
    // Sections without a name are not companies.
    for (int i = int(m_rows.size()) - 1; i >= 0; --i)
        if (m_rows.at(i).at(Nombre).trimmed().isEmpty()) m_rows.removeAt(i);
    return true;
}

bool clsIni::SaveFile()
{
    m_error.clear();
    if (m_path.isEmpty()) m_path = archivo();
    QSaveFile f(m_path);
    if (!kv::abrePrivado(f, QIODevice::WriteOnly | QIODevice::Text)) {
        m_error = QStringLiteral("No se pudo escribir el archivo de empresas ") + m_path + QStringLiteral(": ") + f.errorString();
        return false;
    }
    QTextStream out(&f);
    out.setEncoding(QStringConverter::Utf8);
    for (int r = 0; r < m_rows.size(); ++r) {
        out << "[Empresa" << QString::number(r + 1).rightJustified(2, QLatin1Char('0')) << "]\n";
        for (int i = 0; i < NumCampos; ++i) {
            QString value = m_rows.at(r).at(i);
            // A line break would end the value early, and its rest would be read back as a
            // separate line.
            value.replace(QLatin1Char('\n'), QLatin1Char(' '));
            if (secreto(i) && !value.isEmpty()) {
                value = Secrets::seal(value, &m_error);
                if (value.isEmpty()) {
                    // Without a commit the file already on disk stays as it was.
                    f.cancelWriting();
                    return false;
                }
            }
            out << kKeys[i] << '=' << value << '\n';
        }
        out << '\n';
    }
    // Text still buffered in the stream must reach the file before the commit.
    out.flush();
    if (!f.commit()) {
        m_error = QStringLiteral("No se pudo escribir el archivo de empresas ") + m_path + QStringLiteral(": ") + f.errorString();
        return false;
    }
    return true;
}

int clsIni::Find(const QString& name) const
{
    const QString n = name.trimmed();
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).at(Nombre).trimmed().compare(n, Qt::CaseInsensitive) == 0) return i + 1;
    return 0;
}

int clsIni::dbFind(const QString& database) const
{
    const QString d = sameDb(database);
    // A blank name would match entries with no database, and dbDelete would then remove them.
    if (d.isEmpty()) return 0;
    for (int i = 0; i < m_rows.size(); ++i)
        if (sameDb(m_rows.at(i).at(BaseDatos)).compare(d, Qt::CaseInsensitive) == 0) return i + 1;
    return 0;
}

int clsIni::dbDelete(const QString& database)
{
    int n = 0;
    // The search restarts after each removal because indexes shift: with matches at 2 and 3, both
    // are removed as index 2.
    for (int i = dbFind(database); i > 0; i = dbFind(database)) {
        m_rows.removeAt(i - 1);
        ++n;
    }
    return n;
}

bool clsIni::Delete(int index)
{
    if (index < 1 || index > m_rows.size()) return false;
    m_rows.removeAt(index - 1);
    return true;
}

QString clsIni::Data(int index, int field) const
{
    if (index < 1 || index > m_rows.size() || field < 0 || field >= NumCampos) return QString();
    return m_rows.at(index - 1).at(field);
}

void clsIni::setData(int index, int field, const QString& value)
{
    // A bad index or field is ignored silently, and a name set here is not checked for duplicates
    // as Add does.
    if (index < 1 || index > m_rows.size() || field < 0 || field >= NumCampos) return;
    m_rows[index - 1][field] = value;
}

int clsIni::Add(const QString& name, const QString& group, int serverKind, const QString& location,
                const QString& database, const QString& user, const QString& password, bool network,
                bool consolidate, const QString& start)
{
    if (m_rows.size() >= kMaxEmpresas || name.trimmed().isEmpty() || Find(name)) return 0;
    // The values must follow the order of Campo.
    m_rows.append({name.trimmed(), group, QString::number(serverKind), location, database, user, password,
                   network ? QStringLiteral("1") : QStringLiteral("0"), consolidate ? QStringLiteral("1") : QStringLiteral("0"),
                   start});
    return int(m_rows.size());
}
