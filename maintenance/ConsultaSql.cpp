#include "maintenance/ConsultaSql.h"

#include "controls/nConnection.h"
#include "core/DataFolder.h"
#include "core/GlobalesArchivos.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Schema.h"
#include "core/SqlEjecuta.h"
#include "core/tUsuarios.h"
#include "core/XlsxWriter.h"
#include "core/sPrinter.h"
#include "maintenance/MotorBases.h"

#include <QCoreApplication>
#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

namespace kv::maintenance {

namespace {

const QString kProgramaConsola = QStringLiteral("UT_CONSQL");

// "#,##0.00"
QString numeroConsola(double v)
{
    static const QLocale c = [] {
        QLocale l(QLocale::C);
        l.setNumberOptions(QLocale::DefaultNumberOptions); // C omits the thousands separator
        return l;
    }();
    return c.toString(v, 'f', 2);
}

QString cabeEnAncho(const QString& s, int n, bool derecha)
{
    const QString t = s.left(n);
    return derecha ? t.rightJustified(n) : t.leftJustified(n);
}

TipoColumnaSql tipoDeEsquema(kv::schema::ColType t)
{
    using T = kv::schema::ColType;
    switch (t) {
    case T::Text: return TipoColumnaSql::Texto;
    case T::Memo: return TipoColumnaSql::Memo;
    case T::Byte:
    case T::Integer:
    case T::Long:
    case T::Bool: return TipoColumnaSql::Entero;
    case T::Double:
    case T::Currency: return TipoColumnaSql::Numero;
    case T::DateTime: return TipoColumnaSql::Fecha;
    }
    return TipoColumnaSql::Otro;
}

TipoColumnaSql tipoDeValor(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool: return TipoColumnaSql::Entero;
    case QMetaType::Double:
    case QMetaType::Float: return TipoColumnaSql::Numero;
    case QMetaType::QDate:
    case QMetaType::QDateTime: return TipoColumnaSql::Fecha;
    default: return TipoColumnaSql::Otro;
    }
}

QDate fechaDe(const QVariant& v)
{
    if (v.isNull()) return {};
    const QDateTime dt = nConnection::toDateTime(v);
    return dt.isValid() ? dt.date() : QDate();
}

const QString kTablaAuditoria = QStringLiteral("Auditoria consultas SQL");

// What the audit table is: its columns, and its rows with their checksum.
struct EstadoAuditoria {
    QStringList columnas;
    Suma filas;
    bool operator==(const EstadoAuditoria& o) const
    {
        return columnas == o.columnas && filas.filas == o.filas.filas && filas.suma == o.filas.suma;
    }
};

EstadoAuditoria estadoAuditoria(nConnection& c)
{
    EstadoAuditoria e;
    if (!kv::schema::catalogue().tableExists(c, kTablaAuditoria)) return e;
    for (const QString& col : kv::schema::catalogue().existingColumns(c, kTablaAuditoria)) e.columnas << col.toLower();
    e.columnas.sort();
    e.filas = sumaTabla(c, kTablaAuditoria, e.columnas);
    return e;
}

// Statements that begin or end a transaction would end the console's own, which holds the
// statement and its audit row together.
bool controlaTransaccion(const QString& sql)
{
    static const QRegularExpression inicio(QStringLiteral(R"(^\s*(BEGIN|COMMIT|ROLLBACK|END|ABORT|SAVEPOINT|RELEASE|START\s+TRANSACTION)\b)"),
                                           QRegularExpression::CaseInsensitiveOption);
    return inicio.match(sql).hasMatch();
}

} // namespace

int cuentaSentencias(const QString& sql)
{
    int n = 0;
    bool hay = false; // the current statement has text of its own
    const qsizetype fin = sql.size();
    static const QRegularExpression dolar(QStringLiteral(R"(\$([A-Za-z_][A-Za-z_0-9]*)?\$)"));
    for (qsizetype i = 0; i < fin;) {
        const QChar ch = sql.at(i);
        const QChar sig = i + 1 < fin ? sql.at(i + 1) : QChar();
        if (ch == QLatin1Char('-') && sig == QLatin1Char('-')) {
            const qsizetype nl = sql.indexOf(QLatin1Char('\n'), i);
            i = nl < 0 ? fin : nl + 1;
            continue;
        }
        if (ch == QLatin1Char('/') && sig == QLatin1Char('*')) {
            const qsizetype cierre = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = cierre < 0 ? fin : cierre + 2;
            continue;
        }
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"') || ch == QLatin1Char('`') || ch == QLatin1Char('[')) {
            hay = true;
            const QChar cierra = ch == QLatin1Char('[') ? QLatin1Char(']') : ch;
            // PostgreSQL's E'...' takes backslash escapes.
            const bool barra = ch == QLatin1Char('\'') && i > 0 && sql.at(i - 1).toUpper() == QLatin1Char('E')
                               && (i < 2 || !(sql.at(i - 2).isLetterOrNumber() || sql.at(i - 2) == QLatin1Char('_')));
            qsizetype j = i + 1;
            for (; j < fin; ++j) {
                if (barra && sql.at(j) == QLatin1Char('\\')) {
                    ++j;
                    continue;
                }
                if (sql.at(j) != cierra) continue;
                if (cierra != QLatin1Char(']') && j + 1 < fin && sql.at(j + 1) == cierra) {
                    ++j; // a doubled quote is the quote itself
                    continue;
                }
                break;
            }
            i = j + 1;
            continue;
        }
        if (ch == QLatin1Char('$')) {
            const QRegularExpressionMatch m = dolar.match(sql, i, QRegularExpression::NormalMatch,
                                                          QRegularExpression::AnchorAtOffsetMatchOption);
            if (m.hasMatch() && (i == 0 || !(sql.at(i - 1).isLetterOrNumber() || sql.at(i - 1) == QLatin1Char('_')))) {
                hay = true;
                const qsizetype cierre = sql.indexOf(m.captured(0), i + m.capturedLength());
                i = cierre < 0 ? fin : cierre + m.capturedLength();
                continue;
            }
        }
        if (ch == QLatin1Char(';')) {
            if (hay) ++n;
            hay = false;
        } else if (!ch.isSpace()) {
            hay = true;
        }
        ++i;
    }
    return hay ? n + 1 : n;
}

ColumnaConsulta columnaConsulta(const QString& nombre, TipoColumnaSql tipo, int tamano)
{
    ColumnaConsulta c;
    c.nombre = nombre;
    c.tipo = tipo;
    switch (tipo) {
    case TipoColumnaSql::Texto:
        c.ancho = std::clamp(tamano, 5, 40) + 3;
        c.formatoExcel = QStringLiteral("@");
        break;
    case TipoColumnaSql::Entero: c.ancho = 12; break;
    case TipoColumnaSql::Fecha:
        c.ancho = 13;
        c.formatoExcel = QStringLiteral("m/d/yyyy");
        break;
    case TipoColumnaSql::Numero:
        c.ancho = 15;
        c.formatoExcel = QStringLiteral("#,##0.00");
        break;
    case TipoColumnaSql::Memo:
    case TipoColumnaSql::Otro: c.ancho = 15; break;
    }
    c.ancho = std::max(c.ancho, int(nombre.size()) + 3);
    return c;
}

QString celdaConsulta(const ColumnaConsulta& col, const QVariant& valor)
{
    const int n = col.ancho - 3;
    QString s;
    bool derecha = false;
    if (!valor.isNull()) {
        if (col.numerica()) {
            bool ok = false;
            const double d = valor.toDouble(&ok);
            s = ok ? numeroConsola(d) : valor.toString();
            derecha = true;
        } else if (col.tipo == TipoColumnaSql::Fecha) {
            const QDate d = fechaDe(valor);
            if (d.isValid() && d >= QDate(1901, 1, 1)) s = d.toString(QStringLiteral("dd/MM/yyyy"));
        } else {
            s = valor.toString();
        }
    }
    // Line breaks inside a value would break the table's rows.
    s.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return cabeEnAncho(s, n, derecha) + QStringLiteral("   ");
}

QStringList encabezadoConsulta(const QList<ColumnaConsulta>& cols)
{
    QString nombres, rayas;
    for (const ColumnaConsulta& c : cols) {
        nombres += cabeEnAncho(c.nombre.toUpper(), c.ancho - 3, c.numerica()) + QStringLiteral("   ");
        rayas += QString(c.ancho - 3, QLatin1Char('-')) + QStringLiteral("   ");
    }
    return {nombres, rayas};
}

QString ConsultaSql::archivoResultado() { return kv::dataFile(QStringLiteral("test.txt")); }

std::function<QDateTime()>& ConsultaSql::reloj()
{
    static std::function<QDateTime()> f = [] { return QDateTime::currentDateTime(); };
    return f;
}

// A field of a table the statement names takes that column's declared type and size; an
// expression takes the type of its first value.
QList<ColumnaConsulta> ConsultaSql::columnas(const QString& sql, const nRecordset& rs) const
{
    const QString mayus = sql.toUpper();
    QList<const kv::schema::Table*> tablas;
    for (const kv::schema::Table& t : kv::schema::catalogue().tables()) {
        static const QRegularExpression borde(QStringLiteral("[^A-Z0-9_]"));
        const QString nombre = t.name.toUpper();
        for (qsizetype at = mayus.indexOf(nombre); at >= 0; at = mayus.indexOf(nombre, at + 1)) {
            const QChar antes = at > 0 ? mayus.at(at - 1) : QLatin1Char(' ');
            const qsizetype fin = at + nombre.size();
            const QChar despues = fin < mayus.size() ? mayus.at(fin) : QLatin1Char(' ');
            if (borde.match(QString(antes)).hasMatch() && borde.match(QString(despues)).hasMatch()) {
                tablas << &t;
                break;
            }
        }
    }
    QList<ColumnaConsulta> cols;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const QString nombre = rs.fieldName(i);
        const kv::schema::Column* decl = nullptr;
        for (const kv::schema::Table* t : tablas)
            if ((decl = t->find(nombre))) break;
        if (decl)
            cols << columnaConsulta(nombre, tipoDeEsquema(decl->type), decl->size);
        else
            cols << columnaConsulta(nombre, rs.eof() ? TipoColumnaSql::Otro : tipoDeValor(rs.value(i)));
    }
    return cols;
}

bool ConsultaSql::GuardaAuditoriaConSQL(const QString& sql)
{
    // Fecha and the user form the key: a statement in a second this user already holds takes
    // the next free one, so that every statement keeps its row, in the order they ran.
    QDateTime fecha = reloj()();
    fecha.setTime(QTime(fecha.time().hour(), fecha.time().minute(), fecha.time().second()));
    const int usuario = int(Usuario().USER_ID);
    const QVariant ultima = m_cnn.scalar(QStringLiteral("SELECT MAX(Fecha) FROM [Auditoria consultas SQL] WHERE USUARIO_ID = ? AND Fecha >= ?"),
                                         {usuario, fecha});
    if (!ultima.isNull() && ultima.isValid()) {
        const QDateTime tomada = nConnection::toDateTime(ultima);
        if (tomada.isValid() && tomada >= fecha) fecha = tomada.addSecs(1);
    }
    if (sql::ejecutar(m_cnn, QStringLiteral("INSERT INTO [Auditoria consultas SQL] (Fecha, USUARIO_ID, DescSQL) VALUES (?, ?, ?)"),
                      {fecha, usuario, sql}, sql::Donde(kProgramaConsola, QStringLiteral("GuardaAuditoriaConSQL"), QString(), false))
        == 1)
        return true;
    kv::MsgBox(QStringLiteral("No se pudo registrar la consulta en la auditoría; la sentencia no se aplicó."), kv::vbExclamation,
               kProgramaConsola);
    return false;
}

bool ConsultaSql::escribeLibro(const QList<ColumnaConsulta>& cols, const QList<QVariantList>& filas, QString& archivo)
{
    const QString carpeta = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    const QString nombre = QStringLiteral("Consulta SQL ") + reloj()().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    archivo = QDir(carpeta).filePath(nombre + QStringLiteral(".xlsx"));
    // A second result in the same second must not overwrite one that may still be open.
    for (int n = 2; QFileInfo::exists(archivo); ++n) archivo = QDir(carpeta).filePath(QStringLiteral("%1 (%2).xlsx").arg(nombre).arg(n));
    XlsxWriter x(archivo);
    x.addSheet();
    for (int c = 0; c < cols.size(); ++c) {
        x.setCell(1, c + 1, cols[c].nombre);
        x.setColumnWidth(c + 1, cols[c].ancho);
    }
    for (int r = 0; r < filas.size(); ++r) {
        for (int c = 0; c < cols.size(); ++c) {
            QVariant v = filas[r].value(c);
            if (v.isNull()) continue;
            XlsxWriter::Style st;
            st.numberFormat = cols[c].formatoExcel;
            if (cols[c].tipo == TipoColumnaSql::Fecha) {
                const QDate d = fechaDe(v);
                if (!d.isValid() || d < QDate(1901, 1, 1)) continue;
                v = d;
            } else if (cols[c].numerica()) {
                v = v.toDouble();
            } else {
                v = v.toString();
            }
            x.setCell(r + 2, c + 1, v, st);
        }
    }
    if (!x.save()) return false;
    return true;
}

ConsultaSql::Resultado ConsultaSql::Generar(const QString& sql, Salida salida, const std::atomic<bool>* cancelar,
                                           const AvanceConsulta& avance)
{
    Resultado r;
    // Whoever may run the console's program may run statements; nobody else.
    if (!Usuario().abierto() || !Usuario().MenuPermitido(kProgramaConsola)) {
        kv::MsgBox(QStringLiteral("No tiene derecho a ejecutar consultas en SQL."), kv::vbExclamation, kProgramaConsola);
        return r;
    }
    const QString sentencia = sql.trimmed();
    if (sentencia.isEmpty()) return r;
    if (cuentaSentencias(sentencia) > 1) {
        kv::MsgBox(QStringLiteral("Escriba una sola sentencia a la vez: la consulta tiene varias separadas por \";\"."), kv::vbExclamation,
                   kProgramaConsola);
        return r;
    }
    if (controlaTransaccion(sentencia)) {
        kv::MsgBox(QStringLiteral("La consola ejecuta cada sentencia en su propia transacción; no acepta BEGIN, COMMIT, ROLLBACK ni "
                                  "SAVEPOINT."),
                   kv::vbExclamation, kProgramaConsola);
        return r;
    }
    const auto fallo = [&] {
        kv::MsgBox(QStringLiteral("Error en consulta SQL.") + QString(50, QLatin1Char(' ')) + QStringLiteral("\r\n")
                       + m_cnn.lastError().description,
                   kv::vbQuestion, kProgramaConsola);
    };

    // The statement and its audit row stand or fall together.
    const EstadoAuditoria auditoria = estadoAuditoria(m_cnn);
    if (!m_cnn.beginTrans()) {
        fallo();
        return r;
    }
    m_cnn.setWholeUnit(true);
    const auto deshace = [&] {
        m_cnn.setWholeUnit(false);
        m_cnn.rollbackTrans();
    };
    bool conFilas = false, escribe = true;
    long afectados = 0;
    nRecordset rs = m_cnn.openStatement(sentencia, &conFilas, &afectados, &escribe);
    if (!rs.ok()) {
        const nDbError error = m_cnn.lastError();
        deshace();
        m_cnn.clearError();
        kv::MsgBox(QStringLiteral("Error en consulta SQL.") + QString(50, QLatin1Char(' ')) + QStringLiteral("\r\n") + error.description,
                   kv::vbQuestion, kProgramaConsola);
        return r;
    }
    QList<ColumnaConsulta> cols;
    QList<QVariantList> filas;
    const auto detenida = [cancelar] { return cancelar && cancelar->load(); };
    bool leidoEntero = true;
    if (conFilas) {
        cols = columnas(sentencia, rs);
        // The rows are read first, so that the bar knows how many there are.
        while (!rs.eof() && !detenida()) {
            QVariantList valores;
            valores.reserve(cols.size());
            for (int i = 0; i < cols.size(); ++i) valores << rs.value(i);
            filas << valores;
            rs.moveNext();
            if (filas.size() % 50 == 0) QCoreApplication::processEvents();
        }
        // A cancel while reading still lays out what was read.
        leidoEntero = rs.eof();
    }
    rs = nRecordset();
    // Whatever may have changed the database is audited, rows or not; the audit table itself
    // is out of the console's reach.
    const bool audita = !conFilas || escribe;
    if (audita) {
        if (!(estadoAuditoria(m_cnn) == auditoria)) {
            deshace();
            kv::MsgBox(QStringLiteral("La tabla [Auditoria consultas SQL] no se puede borrar, modificar ni vaciar desde la consola. La "
                                      "sentencia no se aplicó."),
                       kv::vbExclamation, kProgramaConsola);
            return r;
        }
        if (!GuardaAuditoriaConSQL(sentencia)) {
            deshace();
            return r;
        }
    }
    m_cnn.setWholeUnit(false);
    if (!m_cnn.commitTrans()) {
        fallo();
        m_cnn.rollbackTrans();
        return r;
    }
    if (!conFilas) {
        r.ejecutada = true;
        r.cuenta = afectados;
        r.texto = QStringLiteral("Resultados: %1 registros afectados").arg(afectados);
        return r;
    }
    r.ejecutada = true;
    r.conFilas = true;
    if (!filas.isEmpty()) {
        QFile f(archivoResultado());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            kv::MsgBox(QStringLiteral("Error al abrir el archivo de resultados de búsqueda"), kv::vbExclamation);
            r.ejecutada = false;
            return r;
        }
        // Character column of each field in the printed report.
        QList<int> columna;
        for (int i = 0, at = 1; i < cols.size(); at += cols[i].ancho, ++i) columna << at;
        sPrinter* hoja = nullptr;
        if (salida == Reporte) {
            hoja = &kv::printer();
            hoja->IniciaReporte();
            hoja->ConfiguraPagina(-1, -1, 2);
            hoja->Titulo(QStringLiteral("REPORTE DE CONSULTAS SQL"));
            hoja->FechaEncabezado(QStringLiteral("Impreso el ") + RutinasAsistencia::Date2Str(reloj()().date(), 11));
        }
        const auto imprime = [&](const QStringList& celdas) {
            if (!hoja) return;
            for (int i = 0; i < celdas.size(); ++i) hoja->Imprime(celdas[i], 0, columna[i]);
            hoja->SaltoLinea();
        };
        QStringList lineas;
        for (const QString& l : encabezadoConsulta(cols)) {
            lineas << l;
            QStringList celdas;
            for (int i = 0, at = 0; i < cols.size(); at += cols[i].ancho, ++i) celdas << l.mid(at, cols[i].ancho);
            imprime(celdas);
        }
        if (avance.inicio) avance.inicio(long(filas.size()));
        for (const QVariantList& valores : std::as_const(filas)) {
            if (leidoEntero && detenida()) break;
            QStringList celdas;
            for (int i = 0; i < cols.size(); ++i) celdas << celdaConsulta(cols[i], valores.value(i));
            lineas << celdas.join(QString());
            imprime(celdas);
            ++r.cuenta;
            if (avance.paso) avance.paso();
            if (r.cuenta % 50 == 0) QCoreApplication::processEvents();
        }
        if (avance.fin) avance.fin();
        // What was read before a cancel is kept in the file, the report and the workbook.
        if (hoja) hoja->TerminaReporte();
        if (salida == Excel) filas = filas.mid(0, r.cuenta);
        r.tabla = lineas.join(QLatin1Char('\n')) + QLatin1Char('\n');
        f.write(r.tabla.toUtf8());
        f.close();
    }
    r.texto = QStringLiteral("Resultados: %1 registros encontrados").arg(r.cuenta);
    // A statement that changed data is never offered again, rows or not.
    if (!detenida() && !audita) RutinasAsistencia::RegisterPutMEMO(QStringLiteral("LASTSQL"), sentencia);
    if (salida == Excel && r.cuenta > 0) {
        if (escribeLibro(cols, filas, r.libro))
            Globales::AbreConSistema(r.libro);
        else
            kv::MsgBox(QStringLiteral("No se puede abrir Excel, favor de verificar."), kv::vbInformation, QStringLiteral("Abrir Excel"));
    }
    return r;
}

} // namespace kv::maintenance
