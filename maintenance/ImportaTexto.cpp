/*
 * Moves a database table to and from comma-separated text in Windows-1252. Both directions start
 * from columnasDeTabla, which joins the database's columns with the types of the catalogue;
 * ExportaTabla then writes fields through textoDeValor and campoCsv, while Importar splits lines
 * with DesglosaCsv and converts each field by its column's type. The import writes its rows inside
 * one transaction, so a cancellation at any point after it begins restores the table. ConvFec
 * reports back through member flags that Importar reads after the fields and reinicia clears at
 * the start.
 */
#include "maintenance/ImportaTexto.h"

#include "controls/nConnection.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/SqlEjecuta.h"
#include "core/Windows1252.h"

#include <QRegularExpression>
#include <QFile>
#include <QMap>
#include <QLocale>
#include <charconv>
#include <cmath>
#include <memory>

namespace kv::maintenance {

using schema::ColType;

namespace {

const QString kModuloCsv = QStringLiteral("UT_IMPORTAR");
const QString kCancelada = QStringLiteral("Importación cancelada.");

// Table names such as CATALOGO PUESTOS contain blanks, so names joined into a statement need the
// brackets.
QString csv_corchetes(const QString& nombre)
{
    return QLatin1Char('[') + nombre + QLatin1Char(']');
}

bool csv_esVacia(const QString& linea)
{
    return linea.trimmed().isEmpty();
}

// The file's lines as the import reads them: CR LF or LF ends, a last line without an end kept.
QStringList csv_lineas(const QByteArray& bytes)
{
    QStringList lineas = deWindows1252(bytes).split(QLatin1Char('\n'));
    // A file that ends in a line end leaves an empty last piece after the split, which is not a
    // line. Empty lines further up stay, so that line numbers in the messages remain right.
    if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
    for (QString& l : lineas)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    return lineas;
}

// Tables whose rows carry a running number that the import fills when the file leaves it out.
bool csv_esDetalleNomina(const QString& mayusculas)
{
    // The comparison is case-sensitive, so the caller has to pass the name in capitals.
    static const QStringList kDetalle = {QStringLiteral("PRENOMINA"),          QStringLiteral("NOMINA COMPUTADORA"),
                                         QStringLiteral("NOMINA FINIQUITOS"),  QStringLiteral("NOMINA MANUAL"),
                                         QStringLiteral("NOMINA AGUINALDOS"),  QStringLiteral("NOMINA DISTRIBUIDA"),
                                         QStringLiteral("NOMINA REPARTO"),     QStringLiteral("PRENOMINA FINIQUITOS")};
    return kDetalle.contains(mayusculas);
}

// Separates duplicates from the other constraint refusals: Importar may renumber a duplicate and
// try again, whereas it passes over a row refused for another constraint.
bool csv_esDuplicado(const nDbError& e)
{
    // SQLite's primary-key and unique refusals; PostgreSQL's unique violation.
    return e.state == QLatin1String("23505") || e.number == 1555 || e.number == 2067;
}

// The value written where a row has none. The insertion binds every column of the table, so
// Importar replaces the nulls left in a row with these.
QVariant csv_relleno(ColType t)
{
    switch (t) {
    case ColType::Text:
        return QStringLiteral(" ");
    case ColType::Memo:
        // A long text never given stays empty: a blank or a "0" in a fingerprint column would read
        // as a template on file.
        return QString(QLatin1String(""));
    // The zero date stands for no date, and textoDeValor exports it as an empty field again.
    case ColType::DateTime:
        return QDateTime(fechaCero(), QTime(0, 0));
    case ColType::Double:
    case ColType::Currency:
        return 0.0;
    default:
        return 0;
    }
}

QString csv_numero(double d)
{
    // Covers negative zero too, which would otherwise print as "-0"; infinities and not-a-number
    // have no text the import could read.
    if (d == 0 || !std::isfinite(d)) return QStringLiteral("0");
    // Fixed notation with the fewest digits that read back as the same number: 0.1 stays "0.1",
    // and 1e20 is written out in full. An exponent would make Importar stop and ask about "E+".
    return QString::number(d, 'f', QLocale::FloatingPointShortest);
}

// Date and time texts longer than a bare date, as the export writes them and as people type them.
QDateTime csv_fechaLarga(const QString& texto)
{
    // The export's own form first, read by hand: the import of a large table reads one per row.
    if (texto.size() == 19 && texto.at(2) == QLatin1Char('/') && texto.at(5) == QLatin1Char('/') && texto.at(10) == QLatin1Char(' ')
        && texto.at(13) == QLatin1Char(':') && texto.at(16) == QLatin1Char(':')) {
        auto n = [&texto](int desde, int largo) {
            int v = 0;
            for (int i = desde; i < desde + largo; ++i) {
                const QChar ch = texto.at(i);
                // -1 is no possible day, month, hour, minute or second, so a stray character there
                // makes the date or time invalid and the text goes on to the forms below.
                if (!ch.isDigit()) return -1;
                v = v * 10 + ch.digitValue();
            }
            return v;
        };
        const QDate d(n(6, 4), n(3, 2), n(0, 2));
        const QTime t(n(11, 2), n(14, 2), n(17, 2));
        if (d.isValid() && t.isValid()) return QDateTime(d, t);
    }
    // Tried in order, day first and year first after that; the single-letter forms take one or two
    // digits.
    for (const char* f : {"d/M/yyyy H:mm:ss", "dd/MM/yyyy HH:mm", "d/M/yyyy H:mm", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss",
                          "yyyy-MM-dd HH:mm"}) {
        const QDateTime dt = QDateTime::fromString(texto, QString::fromLatin1(f));
        if (dt.isValid()) return dt;
    }
    // An invalid result tells Importar to report the field and store the zero date.
    return {};
}

// The number a field holds, read as the numeric reading does (digits, one decimal point, a
// leading sign); a plain number is read directly.
double csv_numerico(const QString& texto)
{
    // A plain number (ASCII digits, a point, a leading minus) is read straight from its characters:
    // a large table's import reads tens of them per row.
    char buf[64];
    const qsizetype n = texto.size();
    // Texts of 64 characters or more do not fit the buffer and take the slower reading, as does an
    // empty one.
    bool plano = n > 0 && n < qsizetype(sizeof buf);
    for (qsizetype i = 0; i < n && plano; ++i) {
        const char16_t ch = texto.at(i).unicode();
        plano = (ch >= u'0' && ch <= u'9') || ch == u'.' || (i == 0 && ch == u'-');
        buf[i] = char(ch);
    }
    if (plano) {
        double d = 0;
        const auto [fin, error] = std::from_chars(buf, buf + n, d);
        // The whole text must have been consumed: "1.2.3" passes the character test but stops
        // after 1.2, so it is left to dval.
        if (error == std::errc() && fin == buf + n) return d;
    }
    return RutinasAsistencia::dval(texto);
}

} // namespace

QDate fechaCero()
{
    // Day zero of OLE Automation dates, used by both directions as the mark of a date not given.
    return QDate(1899, 12, 30);
}

// Splits one line into its fields, without the enclosing quotes. A comma at the very end adds no
// empty field after it, so a line may give fewer fields than the header; Importar leaves the
// missing ones to the filling.
QStringList DesglosaCsv(const QString& linea)
{
    QString l = linea.trimmed();
    // Doubled quotes shrink to one before the split, and from then on a quote closes a field just
    // when a comma or the end of the line follows: "a ""b"" c",5 gives a "b" c and 5. The length
    // below must be taken after this step.
    l.replace(QLatin1String("\"\""), QLatin1String("\""));
    const qsizetype n = l.size();
    qsizetype p = 0; // where the rest of the line begins
    // Blanks after a comma are passed over so that a quote following them is still seen as the
    // opening of a field.
    auto saltaBlancos = [&l, &p, n]() {
        while (p < n && l.at(p).isSpace()) ++p;
    };
    QStringList campos;
    while (p < n) {
        if (l.at(p) == QLatin1Char('"')) {
            const qsizetype cierre = l.indexOf(QLatin1String("\","), p + 1);
            if (cierre >= 0) {
                campos << l.mid(p + 1, cierre - p - 1);
                // Steps over both the closing quote and the comma.
                p = cierre + 2;
                saltaBlancos();
                continue;
            }
            // The last field has no comma to close it, so its closing quote must end the line; the
            // length test keeps a lone opening quote from serving as its own close.
            if (n - p > 1 && l.at(n - 1) == QLatin1Char('"')) {
                campos << l.mid(p + 1, n - p - 2);
            } else {
                // Without a close the user is told and the rest of the line, commas included,
                // becomes one field.
                kv::MsgBox(QStringLiteral("Error en la separación con comillas."), kv::vbCritical);
                campos << l.mid(p + 1);
            }
            p = n;
        } else {
            const qsizetype coma = l.indexOf(QLatin1Char(','), p);
            if (coma < 0) {
                campos << l.mid(p);
                p = n;
            } else {
                campos << l.mid(p, coma - p);
                p = coma + 1;
                saltaBlancos();
            }
        }
    }
    return campos;
}

namespace {
// The type of a column the catalogue does not declare, from the type the database gives it.
ColType csv_tipoDeclarado(const QString& declarado)
{
    const QString t = declarado.toUpper();
    if (t.contains(QLatin1String("TIMESTAMP")) || t.contains(QLatin1String("DATE"))) return ColType::DateTime;
    if (t.contains(QLatin1String("SMALLINT"))) return ColType::Integer;
    // Must follow the SMALLINT test, since that name contains INT as well. BIGINT also ends here
    // and is read as Long.
    if (t.contains(QLatin1String("INT"))) return ColType::Long;
    if (t.contains(QLatin1String("DOUBLE")) || t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOAT"))
        || t.contains(QLatin1String("NUMERIC")) || t.contains(QLatin1String("DECIMAL")))
        return ColType::Double;
    if (t.contains(QLatin1String("BOOL"))) return ColType::Bool;
    if (t.contains(QLatin1String("CHAR"))) return ColType::Text;
    // Types not recognised above are handled as long text, which has no length limit in the
    // import.
    return ColType::Memo;
}
} // namespace

// Lists the columns in the database's own order, which is also the order of the values in the
// import's rows. A query that fails gives an empty list.
QList<ColumnaTexto> columnasDeTabla(nConnection& c, const QString& tabla)
{
    QList<ColumnaTexto> out;
    const schema::Table* def = schema::catalogue().find(tabla);
    nRecordset rs = c.provider() == nProviderPostgres
                        ? c.open(QStringLiteral("SELECT column_name, data_type, character_maximum_length FROM information_schema.columns "
                                                "WHERE table_schema = current_schema() AND table_name = ? ORDER BY ordinal_position"),
                                 {tabla.toLower()})
                        : c.open(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {tabla});
    for (; rs.ok() && !rs.eof(); rs.moveNext()) {
        ColumnaTexto col;
        col.nombre = rs.value(0).toString();
        // The catalogue's spelling and type win over the database's, so the exported header does
        // not depend on how the engine stores the name.
        if (const schema::Column* cc = def ? def->find(col.nombre) : nullptr) {
            col.nombre = cc->name;
            col.tipo = cc->type;
            if (cc->type == ColType::Text) col.tamano = cc->size;
        } else {
            col.tipo = csv_tipoDeclarado(rs.value(1).toString());
            if (c.provider() == nProviderPostgres) {
                // A column without a declared length has a null here, which becomes 0, and 0 means
                // no length check in the import.
                col.tamano = rs.value(2).toInt();
            } else {
                // SQLite keeps the declared type as written: "VARCHAR(60)".
                static const QRegularExpression largo(QStringLiteral(R"(\(\s*(\d+)\s*\))"));
                // Matches a single number in brackets, so VARCHAR(60) gives 60 while NUMERIC(10,2)
                // gives no length.
                const QRegularExpressionMatch m = largo.match(rs.value(1).toString());
                if (m.hasMatch()) col.tamano = m.captured(1).toInt();
            }
        }
        out << col;
    }
    return out;
}

// The text of one value as the export writes it, without the quotes a comma may need. What a null
// gives depends on the type: "0" for Byte, Long, Double and Currency, empty for the others.
QString textoDeValor(const QVariant& valor, ColType tipo)
{
    const bool nulo = !valor.isValid() || valor.isNull();
    switch (tipo) {
    case ColType::Bool: {
        if (nulo) return QString();
        const QString s = valor.toString().trimmed();
        const bool si = s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || (s.toDouble() != 0);
        // The import recognises true by its first letter, V, so the word written here must keep
        // it.
        return si ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    }
    case ColType::Integer:
        return nulo ? QString() : QString::number(valor.toLongLong());
    case ColType::Byte:
    case ColType::Long:
        return nulo ? QStringLiteral("0") : QString::number(valor.toLongLong());
    case ColType::Double:
    case ColType::Currency:
        return nulo ? QStringLiteral("0") : csv_numero(valor.toDouble());
    case ColType::DateTime: {
        if (nulo) return QString();
        const QDateTime dt = nConnection::toDateTime(valor);
        // The zero date and anything before it count as no date and leave the field empty.
        if (!dt.isValid() || dt.date() <= fechaCero()) return QString();
        // A time of day is kept: a bare date would lose the punch times and audit stamps.
        if (dt.time() != QTime(0, 0)) return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        return dt.toString(QStringLiteral("dd/MM/yyyy"));
    }
    case ColType::Text:
    case ColType::Memo:
        break;
    }
    // Trimming turns the single blank stored for a missing text into an empty field; the import
    // makes it a blank again.
    return nulo ? QString() : valor.toString().trimmed();
}

QString campoCsv(const QString& texto)
{
    // Quotes are added for a comma alone: a,b becomes "a,b", while ab stays bare.
    return texto.contains(QLatin1Char(',')) ? QLatin1Char('"') + texto + QLatin1Char('"') : texto;
}

ResultadoExporta ExportaTabla(nConnection& c, const QString& tabla, const QString& archivo, const OpcionesExporta& op)
{
    ResultadoExporta r;
    const QList<ColumnaTexto> columnas = columnasDeTabla(c, tabla);
    // The month narrows the rows of this one table; for another table op.mes has no effect.
    const bool conMes = op.mes > 0 && tabla.compare(QLatin1String("HISTORICO DE NOMINAS"), Qt::CaseInsensitive) == 0;
    int archivoNo = 0;
    if (!RutinasAsistencia::FOpen(archivo, archivoNo, 4, kModuloCsv)) return r;
    QFile* f = RutinasAsistencia::FFile(archivoNo);
    // Counts the whole table, before the month is considered, so it serves both as the test for an
    // empty table and as the total for the progress calls.
    const long total = sql::escalar(c, QStringLiteral("SELECT COUNT(*) FROM ") + csv_corchetes(tabla), {},
                                    sql::Donde(kModuloCsv, QStringLiteral("Exportar")), 0)
                           .toLongLong();
    if (total == 0) {
        RutinasAsistencia::FClose(archivoNo);
        r.mensaje = QStringLiteral("Sin registros a exportar.");
        kv::MsgBox(r.mensaje, kv::vbExclamation);
        return r;
    }
    nRecordset rs = sql::abrir(c, QStringLiteral("SELECT * FROM ") + csv_corchetes(tabla), {},
                               sql::Donde(kModuloCsv, QStringLiteral("Exportar")));
    if (!rs.ok()) {
        RutinasAsistencia::FClose(archivoNo);
        return r;
    }
    // The row's columns by the position the cursor gives them.
    QList<ColType> tipos;
    QStringList encabezado;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        // A column that the list does not contain is exported as long text under the cursor's own
        // name.
        ColType t = ColType::Memo;
        QString nombre = rs.fieldName(i);
        for (const ColumnaTexto& col : columnas)
            if (col.nombre.compare(nombre, Qt::CaseInsensitive) == 0) {
                t = col.tipo;
                nombre = col.nombre;
            }
        tipos << t;
        encabezado << QLatin1Char('"') + nombre + QLatin1Char('"');
    }
    const int colMes = rs.fieldIndex(QStringLiteral("ipmes"));
    const int colImporte = rs.fieldIndex(QStringLiteral("AIMPO"));
    QByteArray buf = aWindows1252(encabezado.join(QLatin1Char(','))) + "\r\n";
    long leidas = 0;
    QStringList campos;
    for (; !rs.eof(); rs.moveNext()) {
        if (op.cancelar && op.cancelar->load()) {
            r.cancelado = true;
            break;
        }
        ++leidas;
        // Rows that the filters below leave out count as read, so progress still reaches the total
        // when few rows are written.
        if (op.avance && leidas % 101 == 0) op.avance(leidas, total);
        // If the month column is missing, no row can be matched and none is written.
        if (conMes && (colMes < 0 || rs.value(colMes).toInt() != op.mes)) continue;
        if (conMes && colImporte >= 0 && rs.fieldCount() > 6) {
            // Amounts left as a tiny remainder of concept 266 are not payroll lines.
            const double imp = rs.value(colImporte).toDouble();
            // An amount of exactly 0 is kept; one dropped here is non-zero, under 0.0001 and
            // brought to 0 by FNredo2. The concept is read by position, the seventh column, hence
            // the test for more than 6 fields.
            if (imp != 0 && std::fabs(imp) < 1e-4 && RutinasAsistencia::FNredo2(imp) == 0 && rs.value(6).toInt() == 266) continue;
        }
        campos.clear();
        for (int i = 0; i < tipos.size(); ++i) {
            const QString t = textoDeValor(rs.value(i), tipos.at(i));
            // Numbers carry a decimal point and dates slashes and colons, so just the two text
            // types can contain a comma.
            campos << (tipos.at(i) == ColType::Text || tipos.at(i) == ColType::Memo ? campoCsv(t) : t);
        }
        buf += aWindows1252(campos.join(QLatin1Char(',')));
        buf += "\r\n";
        ++r.exportados;
        // Rows are gathered and written about 1 MiB at a time, which bounds the memory a large
        // table takes.
        if (buf.size() > (1 << 20)) {
            f->write(buf);
            buf.clear();
        }
    }
    bool escrito = f->write(buf) == buf.size();
    // flush() stands first so that it runs even when the write before it fell short.
    escrito = f->flush() && escrito;
    RutinasAsistencia::FClose(archivoNo);
    if (r.cancelado) {
        // A file cut short is no export: it goes.
        QFile::remove(archivo);
        return r;
    }
    if (!escrito) {
        Globales::raiseErr(Globales::ErrClass::File, 61, QStringLiteral("No se pudo escribir el archivo ") + archivo + QLatin1Char('.'));
        ManejaError(kModuloCsv, QStringLiteral("Exportar"));
        return r;
    }
    if (op.avance) op.avance(total, total);
    r.ok = true;
    r.mensaje = QStringLiteral("La exportación de datos terminó exitosamente.");
    kv::MsgBox(r.mensaje, kv::vbInformation);
    return r;
}

// Clears what the last run left: a stop still set would undo the next import at its first row, and
// the date question would not be asked again.
void ImportaTexto::reinicia()
{
    m_parar = false;
    m_preguntaFecha = false;
    m_fechaInvalida = false;
}

// Reads DD/MM/AAAA or DDMMAAAA. Texts of five characters or fewer and years of a wrong length give
// the zero date without setting m_fechaInvalida; a date that had to be rolled over sets it.
QDate ImportaTexto::ConvFec(const QString& texto)
{
    m_fechaInvalida = false;
    if (texto.size() <= 5) return fechaCero();
    QString resto = texto;
    // Takes two characters and a slash if one follows, so "05/03/2024" and "05032024" both give 5,
    // then 3, and leave "2024" for the year.
    auto parte = [&resto]() {
        const int n = int(csv_numerico(resto.left(2)));
        resto = resto.mid(2);
        if (resto.startsWith(QLatin1Char('/'))) resto = resto.mid(1);
        return n;
    };
    const int dia = parte();
    const int mes = parte();
    // The question is put once per import. Later months above 12 fall through to the rollover:
    // 05/13/2024 becomes 5 January 2025 and is marked invalid.
    if (mes > 12 && !m_preguntaFecha) {
        if (kv::MsgBox(QStringLiteral("Importación de fecha. No se pudo manejar la fecha ") + texto
                           + QStringLiteral(" se espera el formato DD/MM/AAAA ó DDMMAAAA, corrija y vuelva a importar. "
                                            "¿DESEA CANCELAR LA IMPORTACIÓN RESTANTE?"),
                       kv::vbYesNo | kv::vbQuestion)
            == kv::vbYes)
            m_parar = true;
        m_preguntaFecha = true;
        return fechaCero();
    }
    if (resto.size() < 2 || resto.size() > 4) return fechaCero();
    int anio = int(csv_numerico(resto));
    // Two-digit years pivot at 30: 29 is 2029 and 30 is 1930.
    if (anio < 100) anio += anio < 30 ? 2000 : 1900;
    if (QDate::isValid(anio, mes, dia)) return QDate(anio, mes, dia);
    // Day and month roll over as a date built from its parts does.
    const QDate d = QDate(anio, 1, 1).addMonths(mes - 1).addDays(dia - 1);
    // A day or month that changed shows the date did not exist: 31/02/2023 rolls to 3 March 2023
    // and is reported by the caller.
    m_fechaInvalida = d.day() != dia || d.month() != mes;
    return d;
}

// Checks the request, file, header and key before opening the transaction, then treats each line
// in four steps: convert its fields, compute numbers and days, fill the gaps, write. ok becomes
// true after the commit alone; the other exits leave it false.
ImportaTexto::Resultado ImportaTexto::Importar(const Opciones& op)
{
    Resultado r;
    reinicia();
    const QString tabla = op.tabla;
    const QString mayus = tabla.toUpper();
    // Keeps the latest text as the result's message and lets the caller handle its events after
    // each box.
    auto aviso = [&r, &op](const QString& texto, int flags, const QString& titulo = QString()) {
        r.mensaje = texto;
        const int respuesta = kv::MsgBox(texto, flags, titulo);
        if (op.eventos) op.eventos();
        return respuesta;
    };
    auto cancelada = [&]() {
        r.cancelado = true;
        aviso(kCancelada, kv::vbExclamation);
        return r;
    };
    // The categories of the recomputation: daily wage and the factor of each of three shifts.
    struct Categoria {
        double sueldo = 0;
        double factor[3] = {0, 0, 0};
    };
    QMap<QString, Categoria> categorias;
    // Brings whole numbers to one spelling so the file and the table meet: "007", "7.0" and 7 all
    // become "7". Other codes are just trimmed.
    const auto claveCategoria = [](const QVariant& v) {
        const QString t = v.toString().trimmed();
        bool numero = false;
        const double d = t.toDouble(&numero);
        return numero && d == std::trunc(d) ? QString::number(qint64(d)) : t;
    };
    bool recalcular = false;
    if (op.recalcular && mayus == QLatin1String("PRENOMINA INDUSTRIAL")) {
        nRecordset rs = sql::abrir(m_c, QStringLiteral("SELECT CVEID, ISHSDO, ISHFAC1, ISHFAC2, ISHFAC3 FROM [CATALOGO PUESTOS] ORDER BY CVEID"), {},
                                   sql::Donde(kModuloCsv, QStringLiteral("ImportarCvs")));
        for (; rs.ok() && !rs.eof(); rs.moveNext()) {
            Categoria k;
            k.sueldo = rs.toDouble(QStringLiteral("ISHSDO"));
            for (int t = 0; t < 3; ++t) k.factor[t] = rs.toDouble(QStringLiteral("ISHFAC%1").arg(t + 1));
            categorias.insert(claveCategoria(rs.value(QStringLiteral("CVEID"))), k);
        }
        // Without categories the import goes on and keeps the file's own days.
        recalcular = !categorias.isEmpty();
        if (!recalcular) aviso(QStringLiteral("No se encontraron categorías."), kv::vbInformation);
    }

    if (mayus == QLatin1String("CATALOGO EMPLEADOS") && op.accion != ActualizarDatos) {
        aviso(QStringLiteral("No se puede hacer este tipo de importación al catálogo de empleados. Solamente Actualizar datos."),
              kv::vbExclamation);
        return r;
    }
    // The question is put just when the table is to be emptied, with Cancel as the default button;
    // nothing has been read or deleted yet.
    if (op.accion == BorrarAnterior
        && aviso(QStringLiteral("Se borrará toda la información que contenga la tabla  '") + tabla + QStringLiteral("'\r\n ¿Está usted seguro?"),
                 kv::vbOKCancel | kv::vbQuestion | kv::vbDefaultButton2)
               != kv::vbOK)
        return cancelada();

    QStringList lineas;
    int archivoNo = 0;
    // A file that cannot be opened leaves the list empty and ends at the "no data" message below.
    if (RutinasAsistencia::FOpen(op.archivo, archivoNo, 0, kModuloCsv)) {
        lineas = csv_lineas(RutinasAsistencia::FFile(archivoNo)->readAll());
        RutinasAsistencia::FClose(archivoNo);
    }
    r.lineas = lineas.size();
    if (lineas.size() < 2) {
        aviso(QStringLiteral("No hay datos para importar."), kv::vbExclamation);
        return r;
    }
    if (op.avance) op.avance(0, r.lineas);

    int n = 0; // the line being read
    while (n < lineas.size() && csv_esVacia(lineas.at(n))) ++n;
    const QStringList encabezado = DesglosaCsv(n < lineas.size() ? lineas.at(n) : QString());
    ++n;

    const QList<ColumnaTexto> columnas = columnasDeTabla(m_c, tabla);
    auto indiceDe = [&columnas](const QString& nombre) {
        for (int i = 0; i < columnas.size(); ++i)
            if (columnas.at(i).nombre.compare(nombre.trimmed(), Qt::CaseInsensitive) == 0) return i;
        return -1;
    };
    const bool industrial = mayus == QLatin1String("PRENOMINA INDUSTRIAL");
    const bool detalle = csv_esDetalleNomina(mayus);
    // Field i of a line goes to column destino[i] of the table (-1: ignored).
    QList<int> destino;
    for (const QString& nombre : encabezado) {
        const int i = indiceDe(nombre);
        // Unknown names are recorded too, as -1, so that position i here stays aligned with field
        // i of a line.
        destino << i;
        // An empty header name, or MH36 in PRENOMINA INDUSTRIAL, is ignored without asking.
        if (i >= 0 || nombre.trimmed().isEmpty() || (industrial && nombre.trimmed().toUpper() == QLatin1String("MH36"))) continue;
        if (aviso(QStringLiteral("El campo '") + nombre + QStringLiteral("' no se encuentra en esta tabla. Se ignorará en la importación."),
                  kv::vbOKCancel | kv::vbInformation)
            != kv::vbOK)
            return cancelada();
    }

    const schema::Table* def = schema::catalogue().find(tabla);
    // The key of an update, as the catalogue declares it.
    QList<int> llave;
    if (op.accion == ActualizarDatos) {
        const QStringList nombres = def ? def->primaryKey : QStringList();
        if (nombres.isEmpty()) {
            aviso(QStringLiteral("No se cuenta con una llave primaria en la tabla ") + tabla + QLatin1Char('.'), kv::vbExclamation);
            return r;
        }
        for (const QString& k : nombres) {
            const int i = indiceDe(k);
            // The key column must exist in the table and come in the file, since otherwise the row
            // to update could not be told.
            if (i < 0 || !destino.contains(i)) {
                aviso(QStringLiteral("No se cuenta con el campo ") + k + QStringLiteral(" necesario para crear la llave primaria: "),
                      kv::vbExclamation);
                return r;
            }
            llave << i;
        }
    }

    // The statements, every value bound.
    QStringList nombres, marcas;
    // Names and marks follow the order of columnas, so a row's values can be bound to the
    // insertion as they are.
    for (const ColumnaTexto& col : columnas) {
        nombres << csv_corchetes(col.nombre);
        marcas << QStringLiteral("?");
    }
    const QString insercion = QStringLiteral("INSERT INTO ") + csv_corchetes(tabla) + QStringLiteral(" (") + nombres.join(QStringLiteral(", "))
                              + QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
    QString actualizacion;
    QList<int> enActualizacion; // columns of the SET list, in order; then the key
    if (op.accion == ActualizarDatos) {
        QStringList set, donde;
        for (int i = 0; i < columnas.size(); ++i) {
            if (llave.contains(i)) continue;
            // Columns the file does not carry keep their value; an empty one gets the filling.
            set << (destino.contains(i) ? nombres.at(i) + QStringLiteral(" = ?")
                                        : nombres.at(i) + QStringLiteral(" = COALESCE(") + nombres.at(i) + QStringLiteral(", ?)"));
            // Records the order of the SET marks; the values are later bound in this order,
            // followed by those of the key.
            enActualizacion << i;
        }
        for (int k : llave) donde << nombres.at(k) + QStringLiteral(" = ?");
        // When every column belongs to the key there is nothing to set, but the statement needs an
        // assignment. Setting the key to itself changes nothing and still tells whether the row
        // exists.
        if (set.isEmpty()) set << nombres.at(llave.first()) + QStringLiteral(" = ") + nombres.at(llave.first());
        actualizacion = QStringLiteral("UPDATE ") + csv_corchetes(tabla) + QStringLiteral(" SET ") + set.join(QStringLiteral(", "))
                        + QStringLiteral(" WHERE ") + donde.join(QStringLiteral(" AND "));
    }

    // A file without the column that numbers rows sharing the rest of the key (the audit log
    // exported before it had one): a row that meets the key takes the next free number unless a
    // row equal in every other column is already there, so rows that differ are all kept.
    int colNumera = -1;
    QString igualExiste, numeroLibre;
    QList<int> enIgual, restoLlave;
    if (def && !def->numberedBy.isEmpty() && op.accion != ActualizarDatos) {
        const int i = indiceDe(def->numberedBy);
        if (i >= 0 && !destino.contains(i)) colNumera = i;
    }
    // Prepares the two queries used when a row meets a taken key. enIgual and restoLlave hold the
    // columns in the order of their marks.
    if (colNumera >= 0) {
        QStringList iguales, donde;
        for (int i = 0; i < columnas.size(); ++i) {
            if (i == colNumera) continue;
            iguales << nombres.at(i) + QStringLiteral(" = ?");
            enIgual << i;
        }
        for (const QString& k : def->primaryKey) {
            const int i = indiceDe(k);
            if (i < 0 || i == colNumera) continue;
            donde << nombres.at(i) + QStringLiteral(" = ?");
            restoLlave << i;
        }
        igualExiste =
            QStringLiteral("SELECT COUNT(*) FROM ") + csv_corchetes(tabla) + QStringLiteral(" WHERE ") + iguales.join(QStringLiteral(" AND "));
        numeroLibre = QStringLiteral("SELECT MAX(") + nombres.at(colNumera) + QStringLiteral(") FROM ") + csv_corchetes(tabla)
                      + (donde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + donde.join(QStringLiteral(" AND ")));
    }
    // The next free number for the row in valores, or -1 when an equal row is there already.
    auto numeroParaFila = [&](const QVariantList& fila) -> qint64 {
        const sql::Donde donde(kModuloCsv, QStringLiteral("ImportarCvs"));
        QVariantList p;
        for (int i : enIgual) p << fila.at(i);
        // The fallback of 1 counts as an equal row, so the row is then not renumbered.
        if (sql::escalar(m_c, igualExiste, p, donde, 1).toLongLong() > 0) return -1;
        p.clear();
        for (int i : restoLlave) p << fila.at(i);
        const QVariant mayor = sql::escalar(m_c, numeroLibre, p, donde);
        // With 4 as the highest number stored under the rest of the key, the row gets 5.
        return mayor.isNull() ? -1 : mayor.toLongLong() + 1;
    };

    // From here on each early exit has to roll back, which is what deshace is for.
    if (!m_c.beginTrans()) {
        ManejaError(kModuloCsv, QStringLiteral("ImportarCvs"), QStringLiteral("BEGIN"));
        return r;
    }
    auto deshace = [&]() {
        m_c.rollbackTrans();
        r.importados = 0;
        return cancelada();
    };
    // Emptying the table is part of the transaction, so a later cancellation brings its rows back.
    if (op.accion == BorrarAnterior
        && sql::ejecutar(m_c, QStringLiteral("DELETE FROM ") + csv_corchetes(tabla), {}, sql::Donde(kModuloCsv, QStringLiteral("ImportarCvs"))) < 0)
        return deshace();

    // This table takes its numbers as read; the others pass them through FNredo2.
    const bool sinRedondeo = mayus == QLatin1String("SALARIO REGULADOR");
    const int colAcons = indiceDe(QStringLiteral("ACONS")), colCons = indiceDe(QStringLiteral("CONS"));
    const int colConse1 = indiceDe(QStringLiteral("CONSE1")), colConse2 = indiceDe(QStringLiteral("CONSE2"));
    const int colImp = indiceDe(QStringLiteral("IMP")), colCat = indiceDe(QStringLiteral("CAT")), colTurno = indiceDe(QStringLiteral("TURNO"));
    const int colDt = indiceDe(QStringLiteral("DT")), colUni = indiceDe(QStringLiteral("UNI"));
    int contador = 0;
    // Runs from 1 to 32000 and starts again at 1, which keeps the number within what an Integer
    // column accepts below.
    auto siguiente = [&contador]() {
        contador = contador >= 32000 ? 1 : contador + 1;
        return contador;
    };
    const int primeraDatos = n;
    QVariantList valores;
    for (; n < lineas.size(); ++n) {
        if (m_parar) return deshace();
        const QString& linea = lineas.at(n);
        const long leidas = n - primeraDatos + 1; // lines read after the header
        const int numero = n - primeraDatos + 2;  // the header is line 1
        if (op.avance) op.avance(n + 1, r.lineas);
        if (csv_esVacia(linea)) continue;
        const QStringList campos = DesglosaCsv(linea);

        // Null marks a column the line did not give; the numbering and the filling below depend on
        // telling it from a 0.
        valores.fill(QVariant(), columnas.size());
        // Fields beyond the header are dropped, and columns the line falls short of stay null.
        const int cuantos = qMin(campos.size(), encabezado.size());
        for (int i = 0; i < cuantos; ++i) {
            const int col = destino.at(i);
            if (col < 0) continue;
            const ColumnaTexto& c = columnas.at(col);
            const QString texto = campos.at(i).trimmed();
            // Spreadsheets write long numbers like 1.23E+15, with digits lost, so the user decides
            // whether to go on. The test applies to every column type.
            if (texto.contains(QLatin1String("E+"))
                && aviso(QStringLiteral("Verifique que el valor sea el correcto: ") + campos.at(i) + QStringLiteral("  En el campo:") + c.nombre
                             + QStringLiteral("\r\nCancela importación"),
                         kv::vbYesNo | kv::vbInformation)
                       == kv::vbYes)
                return deshace();
            auto leeNumero = [&]() {
                const double d = csv_numerico(texto);
                return sinRedondeo ? d : RutinasAsistencia::FNredo2(d);
            };
            QVariant v;
            switch (c.tipo) {
            case ColType::Bool:
                // The first character decides: V in either case, or 1, is true, and anything else
                // is false.
                v = texto.startsWith(QLatin1Char('V'), Qt::CaseInsensitive) || texto.startsWith(QLatin1Char('1')) ? 1 : 0;
                break;
            case ColType::Byte: {
                const double numerico = leeNumero();
                v = numerico > 99 ? 0 : int(numerico);
                break;
            }
            case ColType::DateTime: {
                QDateTime dt;
                // Up to ten characters is a bare date; longer texts have a time.
                if (texto.size() <= 10) {
                    dt = QDateTime(ConvFec(texto), QTime(0, 0));
                } else {
                    dt = csv_fechaLarga(texto);
                    // ConvFec did not run for this field, so the flag has to be set here or it
                    // would still tell of an earlier date.
                    m_fechaInvalida = !dt.isValid();
                    if (!dt.isValid()) dt = QDateTime(fechaCero(), QTime(0, 0));
                }
                v = dt;
                // The message does not drop the row: it goes on with the rolled-over or zero date.
                if (m_fechaInvalida)
                    aviso(QStringLiteral("Error en fechas ") + texto + QStringLiteral("  En el campo ") + c.nombre + QStringLiteral("  Linea:")
                              + QString::number(leidas),
                          kv::vbInformation);
                break;
            }
            case ColType::Double:
            case ColType::Currency:
                v = leeNumero();
                break;
            case ColType::Integer: {
                const double numerico = leeNumero();
                // Out of range becomes 0, not the nearest limit: 32000 is kept and 32001 is stored
                // as 0.
                v = numerico > 32000 || numerico < -32000 ? 0 : int(std::trunc(numerico));
                break;
            }
            case ColType::Long: {
                const double numerico = leeNumero();
                // The highest value kept is 2147483646; beyond the limits the column gets 0.
                v = numerico > 2147483646.0 || numerico < -2147483645.0 ? qint64(0) : qint64(std::trunc(numerico));
                break;
            }
            case ColType::Text:
                // SQLite would store any length: the declared one holds on both engines.
                if (c.tamano > 0 && texto.size() > c.tamano) {
                    aviso(QStringLiteral("El texto de la línea %1 no cabe en el campo %2: tiene %3 caracteres y el campo admite %4.")
                              .arg(numero)
                              .arg(c.nombre)
                              .arg(texto.size())
                              .arg(c.tamano),
                          kv::vbExclamation);
                    // A text too long undoes the whole import, so no row is stored with its text
                    // cut.
                    return deshace();
                }
                v = texto.isEmpty() ? QStringLiteral(" ") : texto;
                break;
            case ColType::Memo:
                v = texto.isEmpty() ? QString(QLatin1String("")) : texto;
                break;
            }
            valores[col] = v;
            // The answer to ConvFec's question may have asked to stop; leaving here keeps this row
            // from being written.
            if (m_parar) return deshace();
        }
        if (detalle && colAcons >= 0 && (valores.at(colAcons).isNull() || valores.at(colAcons).toDouble() < 1)) valores[colAcons] = siguiente();
        // A new pair of numbers is given when either column is missing or both are below 1. A
        // CONSE1 of 0 with a CONSE2 of 3 is therefore kept.
        if (industrial && colConse1 >= 0 && colConse2 >= 0
            && (valores.at(colConse1).isNull() || valores.at(colConse2).isNull()
                || (valores.at(colConse1).toDouble() < 1 && valores.at(colConse2).toDouble() < 1))) {
            valores[colConse1] = siguiente();
            valores[colConse2] = 0;
        }
        if (recalcular && colImp >= 0 && colCat >= 0) {
            const double importe = valores.at(colImp).toDouble();
            int turno = colTurno >= 0 ? valores.at(colTurno).toInt() : 1;
            // A shift outside 1 to 3 counts as the first, which also keeps the factor index within
            // its three places.
            if (turno < 1 || turno > 3) turno = 1;
            if (importe > 0) {
                const QString cat = valores.at(colCat).toString().trimmed();
                const auto k = categorias.constFind(claveCategoria(valores.at(colCat)));
                if (k == categorias.constEnd()) {
                    aviso(QStringLiteral("No se encontró la categoría ") + cat, kv::vbInformation);
                } else if (k->sueldo == 0 || k->factor[turno - 1] == 0) {
                    // A wage or factor of 0 gives no number of days: the row keeps the file's.
                    aviso(QStringLiteral("La categoría ") + cat + QStringLiteral(" no tiene salario diario o factor del turno ") + QString::number(turno)
                              + QStringLiteral("; la línea ") + QString::number(numero) + QStringLiteral(" se importa sin recalcular."),
                          kv::vbInformation);
                } else {
                    // An amount of 900 with a daily wage of 300 gives 3 days in DT; a shift factor
                    // of 1.5 then gives 2 in UNI.
                    const double dias = importe / k->sueldo;
                    if (colDt >= 0) valores[colDt] = RutinasAsistencia::FNredo2(dias);
                    if (colUni >= 0) valores[colUni] = RutinasAsistencia::FNredo2(dias / k->factor[turno - 1]);
                }
            }
        }
        // Has to come after the steps above, which recognise missing columns by their null.
        for (int i = 0; i < columnas.size(); ++i)
            if (valores.at(i).isNull()) valores[i] = csv_relleno(columnas.at(i).tipo);

        // Update first; a key not in the table is a new row only when asked.
        bool nueva = op.accion != ActualizarDatos;
        bool saltar = false;
        // Tries the row until it is written or given up: continue repeats it, usually with a
        // changed number or as an insertion, and break ends it.
        for (;;) {
            long hecho = 0;
            if (nueva) {
                hecho = m_c.execute(insercion, valores);
            } else {
                QVariantList p;
                for (int i : enActualizacion) p << valores.at(i);
                for (int k : llave) p << valores.at(k);
                hecho = m_c.execute(actualizacion, p);
                if (hecho == 0) {
                    // With op.ignorar a key that is not in the table turns the row into an
                    // insertion on the next turn, for CATALOGO EMPLEADOS too; without it the user
                    // is told and the row is passed over.
                    if (op.ignorar) {
                        nueva = true;
                        continue;
                    }
                    aviso(QStringLiteral("Registro ignorado. No existe en la tabla.\r\n") + linea, kv::vbOKOnly);
                    saltar = true;
                    break;
                }
            }
            if (hecho >= 0) break;
            // Read before numeroParaFila runs its own queries on the same connection.
            const nDbError e = m_c.lastError();
            if (csv_esDuplicado(e)) {
                if (colNumera >= 0 && nueva) {
                    const qint64 libre = numeroParaFila(valores);
                    // Trying again with the number just refused could repeat for ever, so a
                    // different one is required.
                    if (libre >= 0 && libre != valores.at(colNumera).toLongLong()) {
                        valores[colNumera] = libre;
                        continue;
                    }
                }
                if (!op.ignorar
                    && aviso(QStringLiteral("Línea ") + QString::number(numero)
                                 + QStringLiteral(" No se puede insertar porque crearía un registro duplicado, registro ignorado\r\n") + linea,
                             kv::vbOKCancel | kv::vbInformation)
                           != kv::vbOK)
                    return deshace();
                // In the payroll detail tables a duplicate takes the next CONS and is tried again:
                // 7 becomes 8, and past 32000 it returns to 1. The counter is shared with
                // siguiente, so later running numbers go on from here.
                if (detalle && colCons >= 0 && nueva) {
                    const long siguienteCons = valores.at(colCons).toLongLong() + 1;
                    contador = siguienteCons > 32000 ? 1 : int(siguienteCons);
                    valores[colCons] = contador;
                    continue;
                }
                saltar = true;
                break;
            }
            // Refusals for other constraints pass over the row without a message.
            if (e.kind == nErrorKind::Constraint) {
                saltar = true;
                break;
            }
            const int respuesta = aviso(e.description.trimmed() + QStringLiteral("\r\nLínea ") + QString::number(numero) + QStringLiteral("\r\n") + linea,
                                        kv::vbAbortRetryIgnore | kv::vbQuestion, QStringLiteral("Paylorn ") + QString::number(e.number));
            // Retry sends the same values again, Ignore gives up this row, and Abort undoes the
            // whole import.
            if (respuesta == kv::vbRetry) continue;
            if (respuesta == kv::vbIgnore) {
                saltar = true;
                break;
            }
            return deshace();
        }
        // Rows given up are not counted as imported.
        if (saltar) continue;
        ++r.importados;
        if (op.importados) op.importados(r.importados);
        if (mayus == QLatin1String("CATALOGO EMPLEADOS") && op.eventos) op.eventos();
    }
    if (m_parar) return deshace();
    // Until the commit succeeds nothing is kept, so a failure here sets the count back to 0.
    if (!m_c.commitTrans()) {
        ManejaError(kModuloCsv, QStringLiteral("ImportarCvs"), QStringLiteral("COMMIT"));
        m_c.rollbackTrans();
        r.importados = 0;
        return r;
    }
    if (op.avance) op.avance(r.lineas, r.lineas);
    r.ok = true;
    aviso(QStringLiteral("La importación finalizó exitosamente."), kv::vbInformation);
    return r;
}

} // namespace kv::maintenance
