/*
 * Keeps a list of companies, backups and reports in memory and moves it to and from a sectioned
 * Windows-1252 text file. ReadFile replaces the list; AddTask, UpdateTask and DeleteTask change it
 * in memory only, so nothing reaches the disk until SaveFileTask writes the whole list again.
 * Entries are addressed by their position counted from 1, or by company text, both resolved
 * through Find. The methods that change the list leave m_iKey equal to its size, and the range
 * checks rely on that.
 */
#include "maintenance/Tareas.h"

#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "maintenance/RespaldoFormato.h"

#include <QFile>
#include <QFileInfo>

namespace kv::maintenance {

namespace {
const QString kModuloTareas = QStringLiteral("taskIni");

// Folders are written as they stand: the scheduler reads them as Windows paths, whose backslashes
// must not be doubled, and a path cannot hold a line break (one would only split the key).
QString rutaTarea(QString valor)
{
    valor.remove(QLatin1Char('\r'));
    valor.remove(QLatin1Char('\n'));
    return valor;
}

// Picks the message for a failed save from the most specific cause to the most general: no file
// name, no such folder, full disk, then anything else. f is null when the file could not be
// opened, so the disk is then not considered. With an open file, call it before closing, since it
// reads the error from f; Qt reports a full disk as ResourceError.
QString errorArchivoTareas(const QString& ruta, const QFile* f)
{
    const QFileInfo info(ruta);
    if (ruta.trimmed().isEmpty() || info.fileName().isEmpty()) return QStringLiteral("Nombre o número de archivo incorrecto");
    if (!QFileInfo(info.absolutePath()).isDir()) return QStringLiteral("No se ha encontrado la ruta de acceso");
    if (f && f->error() == QFileDevice::ResourceError) return QStringLiteral("El disco está lleno");
    return QStringLiteral("Error de acceso a ruta o archivo");
}
} // namespace

// Puts a value on a single line, as ReadFile splits the file at line breaks. The backslash is
// doubled too, so that a typed backslash followed by n is told apart from a real line break when
// leeValorTarea reads it back.
QString escribeValorTarea(const QString& valor)
{
    QString out;
    out.reserve(valor.size());
    for (const QChar c : valor) {
        if (c == QLatin1Char('\\')) out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n')) out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r')) out += QStringLiteral("\\r");
        else out += c;
    }
    return out;
}

// Undoes escribeValorTarea in one pass from left to right. Both characters of an escape are
// consumed together: in \\n the first two give one backslash and the n stays a letter, which
// separate replacements over the whole text could get wrong. A backslash at the very end has no
// partner and is kept.
QString leeValorTarea(const QString& valor)
{
    QString out;
    out.reserve(valor.size());
    for (qsizetype i = 0; i < valor.size(); ++i) {
        const QChar c = valor.at(i);
        if (c == QLatin1Char('\\') && i + 1 < valor.size()) {
            const QChar s = valor.at(i + 1);
            if (s == QLatin1Char('n')) { out += QLatin1Char('\n'); ++i; continue; }
            if (s == QLatin1Char('r')) { out += QLatin1Char('\r'); ++i; continue; }
            if (s == QLatin1Char('\\')) { out += QLatin1Char('\\'); ++i; continue; }
        }
        out += c; // any other backslash stays as it was typed
    }
    return out;
}

// One list for all callers, built on the first call. A ReadFile through it replaces the entries
// everyone else sees, and the methods here take no lock.
taskIni& taskIni::compartido()
{
    static taskIni tareas;
    return tareas;
}

// The old list is dropped and the path remembered before the file is opened. After a false answer
// the list is therefore empty, and a SaveFileTask without a path would still go to this file.
bool taskIni::ReadFile(const QString& sFile)
{
    m_lista.clear();
    m_lista.reserve(kMaxTareas);
    m_iKey = 0;
    m_descartadas = 0;
    m_archivo = sFile;

    int n = 0;
    if (!RutinasAsistencia::FOpen(sFile, n, 0, kModuloTareas)) return false;
    QFile* f = RutinasAsistencia::FFile(n);
    const QByteArray datos = f->readAll();
    // The read error is taken while the file is still open, before FClose gives up its number.
    const bool leido = f->error() == QFileDevice::NoError;
    RutinasAsistencia::FClose(n);
    if (!leido) return false;

    qint16 tipo = TipoEmpresa;
    for (const QByteArray& crudo : datos.split('\n')) {
        // Trimming removes the "\r" left by splitting at "\n", and also the blanks at both ends,
        // so spaces that end a value do not survive a save and a reading.
        const QString linea = deWindows1252(crudo).trimmed();
        if (linea.startsWith(QLatin1Char('['))) {
            // Four letters are enough to tell the sections apart, in either case: "[Respaldo:"
            // gives "[RES" and "[Reporte:" gives "[REP". A header that matches none keeps the type
            // of the section before it, or TipoEmpresa when it is the first.
            const QString clase = linea.left(4).toUpper();
            if (clase == QLatin1String("[EMP")) tipo = TipoEmpresa;
            else if (clase == QLatin1String("[RES")) tipo = TipoRespaldo;
            else if (clase == QLatin1String("[REP")) tipo = TipoReporte;
            // A file of 102 sections keeps 99, leaves m_descartadas at 3 and shows the box once;
            // the reading still answers true.
            if (m_lista.size() >= kMaxTareas || m_descartadas > 0) {
                // The rest are counted, so that whoever runs the file can tell it was cut short.
                if (m_descartadas++ == 0) kv::MsgBox(QStringLiteral("Sólo se permiten 99 registros."), kv::vbInformation);
                continue;
            }
            TareaRegistro r;
            const qsizetype dos = linea.indexOf(QLatin1Char(':'));
            // The name lies between the first colon and the last character. In "[Empresa:Acme]",
            // 14 long with the colon at 8, mid(9, 4) gives "Acme". Later colons belong to the
            // name.
            r.Nombre = leeValorTarea(linea.mid(dos + 1, linea.size() - dos - 2));
            r.iTipo = tipo;
            r.id = qint16(m_lista.size() + 1);
            m_lista.append(r);
            m_iKey = qint16(m_lista.size());
            continue;
        }
        const qsizetype igual = linea.indexOf(QLatin1Char('='));
        // The keys of a section left out are not the last kept entry's.
        if (m_lista.isEmpty() || igual < 0 || m_descartadas > 0) continue;
        const QString clave = linea.left(igual).trimmed().toUpper();
        // Only the first "=" separates key from value, so "Filtros=a=b" gives "a=b".
        const QString crudoValor = linea.mid(igual + 1);
        TareaRegistro& r = m_lista.last();
        // Paths skip leeValorTarea because rutaTarea writes them unescaped: in C:\nomina the \n
        // would otherwise become a line break.
        if (clave == QLatin1String("DATABASE")) r.Database = crudoValor;
        else if (clave == QLatin1String("RUTARESPALDO")) r.RutaRespaldo = crudoValor;
        else {
            const QString valor = leeValorTarea(crudoValor);
            // The last branch takes whatever key is not named before it, so a new key needs its
            // own branch above that one.
            if (clave == QLatin1String("PROVIDER")) r.Provider = valor;
            else if (clave == QLatin1String("NOMBRE")) r.Nombre = valor;
            else if (clave == QLatin1String("REPORTE")) r.Reporte = valor;
            else if (clave == QLatin1String("EMPRESA")) r.Empresa = valor;
            else if (clave == QLatin1String("FORMATO")) r.Formato = valor;
            else if (clave == QLatin1String("ASUNTO")) r.Asunto = valor;
            else if (clave == QLatin1String("MENSAJE")) r.Mensaje = valor;
            else if (clave == QLatin1String("ORDEN")) r.Orden = valor;
            else if (clave == QLatin1String("DESGLOSE")) r.Desglose = valor;
            else if (clave == QLatin1String("TAREA")) r.Tarea = valor;
            else if (clave == QLatin1String("VALORES")) r.Valores = valor;
            else if (clave == QLatin1String("FILTROS")) r.Filtros = valor;
            else r.Email += valor; // "Email=" lines, each address ending in "/"
        }
    }
    return true;
}

// Writes the entries in list order, to the last path given to ReadFile when sFile is empty. The
// whole text is built before the file is opened. When it answers false, m_error holds the reason;
// a successful save does not clear an earlier one.
bool taskIni::SaveFileTask(const QString& sFile)
{
    const QString ruta = sFile.isEmpty() ? m_archivo : sFile;
    QByteArray salida;
    const auto linea = [&salida](const QString& texto) { salida += aWindows1252(texto) + "\r\n"; };
    const auto clave = [&linea](const char* nombre, const QString& valor) {
        linea(QLatin1String(nombre) + QLatin1Char('=') + escribeValorTarea(valor));
    };
    for (const TareaRegistro& r : m_lista) {
        // Only the keys of the entry's type are written, so other fields filled in memory are gone
        // after the next reading. A type that is neither company nor backup is written as a
        // report.
        switch (r.iTipo) {
        case TipoEmpresa:
            linea(QStringLiteral("[Empresa:") + escribeValorTarea(r.Nombre) + QLatin1Char(']'));
            linea(QStringLiteral("Database=") + rutaTarea(r.Database));
            clave("Provider", r.Provider);
            break;
        case TipoRespaldo:
            linea(QStringLiteral("[Respaldo:") + escribeValorTarea(r.Nombre) + QLatin1Char(']'));
            clave("Empresa", r.Empresa);
            clave("Nombre", r.Nombre);
            linea(QStringLiteral("Database=") + rutaTarea(r.Database));
            linea(QStringLiteral("RutaRespaldo=") + rutaTarea(r.RutaRespaldo));
            clave("Tarea", r.Tarea);
            break;
        default: {
            linea(QStringLiteral("[Reporte:") + escribeValorTarea(r.Nombre) + QLatin1Char(']'));
            clave("Empresa", r.Empresa);
            linea(QStringLiteral("Database=") + rutaTarea(r.Database));
            clave("Reporte", r.Reporte);
            clave("Tarea", r.Tarea);
            clave("Formato", r.Formato);
            clave("Asunto", r.Asunto);
            clave("Mensaje", r.Mensaje);
            clave("Orden", r.Orden);
            clave("Filtros", r.Filtros);
            clave("Desglose", r.Desglose);
            clave("Valores", r.Valores);
            // One line per recipient, each keeping its "/"; an address typed without one is kept too.
            qsizetype desde = 0;
            // "ana/luis" becomes "Email=ana/" and "Email=luis", and ReadFile joins them again in
            // order. hasta is always past desde, so the loop ends; parts of blanks alone are left
            // out.
            while (desde < r.Email.size()) {
                const qsizetype barra = r.Email.indexOf(QLatin1Char('/'), desde);
                const qsizetype hasta = barra < 0 ? r.Email.size() : barra + 1;
                const QString parte = r.Email.mid(desde, hasta - desde);
                if (!parte.trimmed().isEmpty()) clave("Email", parte);
                desde = hasta;
            }
            break;
        }
        }
        // The blank line between sections has no "=", so ReadFile passes over it.
        salida += "\r\n";
    }

    int n = 0;
    if (!RutinasAsistencia::FOpen(ruta, n, 1, kModuloTareas)) {
        m_error = errorArchivoTareas(ruta, nullptr);
        return false;
    }
    QFile* f = RutinasAsistencia::FFile(n);
    // The flush counts as part of the write: data may fit in Qt's buffer and fail only on its way
    // to the disk.
    const bool escrito = f->write(salida) == salida.size() && f->flush();
    if (!escrito) m_error = errorArchivoTareas(ruta, f);
    RutinasAsistencia::FClose(n);
    return escrito;
}

// Answers the position of the new entry, or -1 when the list is full: with 98 entries it answers
// 99, and the next call -1. Only the arguments that belong to iTipo are stored; the others are
// ignored.
qint16 taskIni::AddTask(qint16 iTipo, const QString& sNombre, const QString& sCompany, const QString& sDatabase,
                        const QString& sProvider, const QString& sTarea, const QString& sRespaldo,
                        const QString& sFormato, const QString& sDesglose, const QString& sAsunto,
                        const QString& sMensaje, const QString& sEmail, const QString& sReporte,
                        const QString& sValores, const QString& sFiltros, const QString& sOrden)
{
    // The file holds 99 sections; a 100th would be lost on the next reading.
    if (m_lista.size() >= kMaxTareas) return -1;
    TareaRegistro r;
    r.iTipo = iTipo;
    r.id = qint16(m_lista.size() + 1);
    r.Nombre = sNombre;
    r.Database = sDatabase;
    if (iTipo == TipoEmpresa) {
        r.Provider = sProvider;
    } else if (iTipo == TipoRespaldo) {
        r.Empresa = sCompany;
        r.RutaRespaldo = sRespaldo;
        r.Tarea = sTarea;
    } else {
        r.Tarea = sTarea;
        r.Reporte = sReporte;
        r.Empresa = sCompany;
        r.Formato = sFormato;
        r.Filtros = sFiltros;
        r.Valores = sValores;
        r.Orden = sOrden;
        r.Desglose = sDesglose;
        r.Asunto = sAsunto;
        r.Mensaje = sMensaje;
        r.Email = sEmail;
    }
    m_lista.append(r);
    m_iKey = qint16(m_lista.size());
    return m_iKey;
}

// Overwrites every field passed, whatever the entry's type, so a caller changing one value must
// pass the rest as they were. Type and id stay. A text vEmpresa is matched against the company
// held before the change.
bool taskIni::UpdateTask(const QVariant& vEmpresa, const QString& sNombre, const QString& sCompany,
                         const QString& sDatabase, const QString& sProvider, const QString& sTarea,
                         const QString& sRespaldo, const QString& sFormato, const QString& sDesglose,
                         const QString& sAsunto, const QString& sMensaje, const QString& sEmail,
                         const QString& sReporte, const QString& sValores, const QString& sFiltros,
                         const QString& sOrden)
{
    const qint16 i = Find(vEmpresa);
    if (i < 1 || i > m_iKey) return false;
    TareaRegistro& r = m_lista[i - 1];
    r.Nombre = sNombre;
    r.Empresa = sCompany;
    r.Database = sDatabase;
    r.Provider = sProvider;
    r.Tarea = sTarea;
    r.RutaRespaldo = sRespaldo;
    r.Formato = sFormato;
    r.Desglose = sDesglose;
    r.Asunto = sAsunto;
    r.Mensaje = sMensaje;
    r.Email = sEmail;
    r.Reporte = sReporte;
    r.Valores = sValores;
    r.Filtros = sFiltros;
    r.Orden = sOrden;
    return true;
}

// Takes a position, not an id. The entries after it move down one, so positions kept by a caller
// must be looked up again.
bool taskIni::DeleteTask(int lTarea)
{
    if (m_iKey == 0 || lTarea < 1 || lTarea > m_iKey) return false;
    m_lista.removeAt(lTarea - 1);
    m_iKey = qint16(m_lista.size());
    return true;
}

// Text is compared with Empresa, not Nombre, ignoring case, and the first match wins when a
// company has several entries. Anything else is taken as a position and returned unchecked, so
// callers must test it against 1 and m_iKey, as UpdateTask and registro do.
qint16 taskIni::Find(const QVariant& vEmpresa) const
{
    if (vEmpresa.typeId() != QMetaType::QString) return qint16(vEmpresa.toInt());
    const QString buscado = vEmpresa.toString();
    for (qsizetype i = 0; i < m_lista.size(); ++i)
        if (m_lista.at(i).Empresa.compare(buscado, Qt::CaseInsensitive) == 0) return qint16(i + 1);
    return -1;
}

// The pointer leads into m_lista: use it before the list is next changed or read again. Null when
// nothing matches.
const TareaRegistro* taskIni::registro(const QVariant& vEmpresa) const
{
    const qint16 i = Find(vEmpresa);
    return i >= 1 && i <= m_iKey ? &m_lista.at(i - 1) : nullptr;
}

// Fields are asked for by number, so these numbers must stay as they are for existing callers. A
// missing entry and an unknown number both answer an invalid QVariant, while an empty text field
// answers a valid one holding an empty string.
QVariant taskIni::Data(const QVariant& vEmpresa, int iData) const
{
    const TareaRegistro* r = registro(vEmpresa);
    if (!r) return QVariant();
    switch (iData) {
    case 0: return r->id;
    case 1: return r->iTipo;
    case 2: return r->Nombre;
    case 3: return r->Empresa;
    case 4: return r->Database;
    case 5: return r->Tarea;
    case 6: return r->Provider;
    case 7: return r->Libre1;
    case 8: return r->Libre2;
    case 9: return r->RutaRespaldo;
    case 10: return r->Reporte;
    case 11: return r->Formato;
    case 12: return r->Email;
    case 13: return r->Asunto;
    case 14: return r->Mensaje;
    case 15: return r->Filtros;
    case 16: return r->Valores;
    case 17: return r->Orden;
    case 18: return r->Desglose;
    default: return QVariant();
    }
}

} // namespace kv::maintenance
