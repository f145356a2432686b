/*
 * Turns a workbook into importer calls in two passes. leer opens the book and leerLibro goes
 * through its sheets: instrucciones sets the column map, and renglon uses it to add rows to
 * m_leidos, unknown employees to m_faltantes and pending marks to m_marcas. Once that pass ends
 * without an error, escribirLibro hands the rows over and leer writes the marks and saves. The
 * methods share the map and the lists as members, so leerLibro clears them first, and renglon
 * needs an earlier instrucciones call and the sheet selected by leerHoja.
 */
#include "payroll/capture/HojaInstrucciones.h"

#include "core/Db.h"
#include "core/FiltroEmpleados.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/CeldaImport.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <limits>

namespace kv::payroll {

namespace {

constexpr int kHojaUltimaFila = 32000;
constexpr int kHojaHueco = 199;
constexpr int kHojaMalas = 100;

// Without the blanks, tabs and line breaks anywhere in it; called for every cell read.
QString hojaSinBlancos(QString s)
{
    // The range from tab to carriage return also takes in line feed, vertical tab and form feed.
    // Other Unicode spaces, such as the non-breaking one, stay in the text.
    s.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return u == u' ' || (u >= u'\t' && u <= u'\r');
    });
    return s;
}

// Rounds as a whole-number variable takes a value (halves to even); false beyond the width.
bool hojaEntero(double v, qint64 limite, qint64& out)
{
    // With a limit of 32767 the accepted range is -32768 to 32767; 2.5 gives 2 and 3.5 gives 4.
    // NaN fails the finite test, and the range is tested before the cast because converting a
    // double that does not fit is undefined. On false, out keeps its former value.
    const double r = std::nearbyint(v);
    if (!std::isfinite(r) || r > double(limite) || r < -double(limite) - 1) return false;
    out = qint64(r);
    return true;
}

} // namespace

// Whatever gives no usable number ends as 0, so the caller cannot tell a written 0 from an empty
// cell or a plain word.
double LectorInstrucciones::numero(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return 0;
    const int t = v.typeId();
    // Numeric cells return here, so their value does not depend on how texto would write them.
    if (t == QMetaType::Double || t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Float) return v.toDouble();
    // The number at the start of the text: blanks skipped anywhere, then sign, digits, one
    // decimal point and an exponent; the first other character ends it.
    const QString s = hojaSinBlancos(texto(v));
    int i = 0;
    QString n;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) n += s[i++];
    bool digitos = false, punto = false;
    for (; i < s.size(); ++i) {
        if (s[i].isDigit() && s[i].unicode() < 128) {
            n += s[i];
            digitos = true;
        } else if (s[i] == QLatin1Char('.') && !punto) {
            n += s[i];
            punto = true;
        } else {
            break;
        }
    }
    if (!digitos) return 0;
    if (i < s.size() && QStringLiteral("eEdD").contains(s[i])) {
        QString e = QStringLiteral("e");
        int j = i + 1;
        if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-'))) e += s[j++];
        const int inicio = j;
        while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128) e += s[j++];
        if (j > inicio) n += e;
    }
    bool ok = false;
    const double d = n.toDouble(&ok);
    // An exponent too large for a double, as in 1E999, gives 0 and not infinity.
    return ok && std::isfinite(d) ? d : 0;
}

QString LectorInstrucciones::texto(const QVariant& v) { return CeldaImport::comoTexto(v); }

CeldaImport LectorInstrucciones::celda(FuenteHoja& f, int fila, int columna, CeldaImport::Espera espera) const
{
    return CeldaImport::leer(f.valor(fila, columna), espera, {m_nombreHoja, fila, columna}, f.problema(fila, columna));
}

// "Con 15 u" becomes CON15U: the key is CON, the rest from the first digit is 15U, the number is
// 15 and the u flag is set. "Concepto 7" gives CON and 7 in the same way, since the first three
// letters decide.
LectorInstrucciones::Codigo LectorInstrucciones::codigo(const QString& celda)
{
    Codigo c;
    const QString s = hojaSinBlancos(celda.toUpper());
    c.clave = (s == QLatin1String("CC") || s == QLatin1String("DP")) ? s : s.left(3);
    int i = 0;
    while (i < s.size() && !(s[i].isDigit() && s[i].unicode() < 128)) ++i;
    // A code without digits keeps number 0 and no flags. That is enough for EMP, RFC, INS, CC and
    // DP; instrucciones passes over the numbered codes when their number is 0.
    if (i >= s.size()) return c;
    const QString resto = s.mid(i);
    c.numero = numero(resto);
    // The flags are looked for from the first digit on, so a U or V inside the word before the
    // number sets nothing.
    c.u = resto.contains(QLatin1Char('U'));
    c.v = resto.contains(QLatin1Char('V'));
    return c;
}

// The result is false in every case, so a reading method can report and stop in one statement.
// leer tells an error from a cancel by r.fin.
bool LectorInstrucciones::falla(ResultadoHoja& r, const QString& texto)
{
    // The book is what must be corrected, so there is nothing to try again: a plain warning
    // naming the cell, and the import stops before anything is written or marked.
    MsgBox(texto, vbExclamation, QStringLiteral("Kronvale"));
    r.fin = ResultadoHoja::Error;
    r.error = texto;
    return false;
}

ResultadoHoja LectorInstrucciones::leer(const QString& archivo, const QString& titulo)
{
    ResultadoHoja r;
    if (archivo.trimmed().isEmpty() || !QFileInfo(archivo).isFile()) {
        MsgBox(QStringLiteral("No se encontró archivo de Excel ") + archivo + QStringLiteral(". Corrija antes de continuar."),
               vbExclamation, QStringLiteral("Kronvale"));
        r.fin = ResultadoHoja::ArchivoFaltante;
        return r;
    }
    if (m_imp.estado) m_imp.estado(0, QStringLiteral("Cargando hoja de Excel"));
    AperturaHoja a = abrirFuenteHoja(archivo);
    if (a.contrasena) {
        MsgBox(QStringLiteral("La contraseña es incorrecta. Compruebe que la tecla BLOQ MAYÚS está desactivada y que escribió "
                              "correctamente las mayúsculas y minúsculas del texto."),
               vbInformation, QStringLiteral("Kronvale"));
        r.fin = ResultadoHoja::Contrasena;
        return r;
    }
    // The comma runs falla for its effect on r and then returns r itself.
    if (!a.fuente) return falla(r, a.error), r;
    FuenteHoja& f = *a.fuente;
    // The whole book first: a cell refused on its last row stops the import before its first row
    // is stored, and every box of the reading is answered before the company is held.
    leerLibro(f, r);
    if (r.fin == ResultadoHoja::Error) return r;
    r.marcas = int(m_marcas.size());
    // Tested before the callbacks and the writing, so a book that needs marks and cannot take them
    // stores no row. Marks are gathered only with an INS column, so an .xls without one gets past
    // this point.
    if (!m_marcas.isEmpty() && !f.escribible()) {
        MsgBox(QStringLiteral("El libro de Excel tiene renglones que deben marcarse en la columna INS y el formato .xls no se "
                              "puede modificar. Guárdelo como libro .xlsx y vuelva a importarlo."),
               vbExclamation, QStringLiteral("Kronvale"));
        r.fin = ResultadoHoja::Error;
        return r;
    }
    for (const auto& [empleado, rfc] : std::as_const(m_faltantes)) {
        // Number 0 in the pair means that the row was looked up by RFC; with any other number the
        // RFC text is empty.
        if (empleado == 0 && m_imp.rfcFaltante) m_imp.rfcFaltante(rfc);
        if (empleado != 0 && m_imp.empleadoFaltante) m_imp.empleadoFaltante(empleado);
    }
    if (r.fin == ResultadoHoja::Terminada) escribirLibro(f, r);
    if (r.fin == ResultadoHoja::Error) return r;
    // Imported (or cancelled, as at the end of the book): the rows naming no employee are marked.
    for (const Marca& m : std::as_const(m_marcas)) f.escribir(m.hoja, m.fila, m.columna, QStringLiteral("N"));
    // A mark needs an INS column, and finding one sets hayIns, so no gathered mark is left unsaved
    // by this test.
    if (r.hayIns) {
        QString error;
        if (!f.guardar(error)) MsgBox(error, vbInformation, titulo);
        else if (const QStringList avisos = f.avisos(); !avisos.isEmpty()) MsgBox(CeldaImport::primeras(avisos), vbInformation, titulo);
    }
    return r;
}

// Clears what an earlier leer on the same object left. The RFC, INS, CC, DP, INI and FIN columns
// are cleared here and not in instrucciones: within a book they hold from one instruction row to
// the next, across sheets too, until named again. The employee set is dropped as well, so each
// book reads it afresh.
void LectorInstrucciones::leerLibro(FuenteHoja& f, ResultadoHoja& r)
{
    m_valores.clear();
    m_fec.fill(0), m_ini.fill(0), m_fin.fill(0), m_com.fill(0), m_ofi.fill(0), m_ser.fill(0);
    m_emp = m_rfc = m_ins = m_cc = m_dp = 0;
    m_leidas.clear();
    m_finDatos.reset();
    m_leidos.clear();
    m_marcas.clear();
    m_faltantes.clear();
    m_empleados.reset();
    for (int h = 1; h <= f.hojas(); ++h) {
        // False means an error or a cancel, and the remaining sheets are left unread.
        if (!leerHoja(f, h, r)) break;
    }
}

void LectorInstrucciones::escribirLibro(FuenteHoja& f, ResultadoHoja& r)
{
    // With no rows gathered the result stays Terminada with 0 written, and no transaction is
    // opened.
    if (!m_imp.escribir || m_leidos.isEmpty()) return;
    nConnection& c = kv::cnn();
    // One row's values, reused: only the concepts a row filled are set and put back after it.
    auto d = std::make_unique<RenglonHoja>();
    for (ValorConcepto& v : d->conceptos) v.fecha = v.fechaFin = QDate(1899, 12, 30);
    // Concept numbers start at 1, so element 0 is never filled and serves as the blank pattern,
    // with both dates at day zero.
    const ValorConcepto vacio = d->conceptos[0];
    // Points into m_leidos, which does not change during the writing, so it still holds when the
    // message is built after the transaction.
    const Leido* refusado = nullptr;
    QString causa;
    int escritos = 0;
    const bool guardado = kv::inTransaction(c, [&] {
        for (const Leido& l : std::as_const(m_leidos)) {
            // Asked before each row. Returning false takes back the rows already handed over,
            // which is why r.escritos is set only after success.
            if (m_imp.cancelado && m_imp.cancelado()) {
                r.fin = ResultadoHoja::Cancelada;
                return false;
            }
            d->hoja = l.hoja;
            d->fila = l.fila;
            d->empleado = l.empleado;
            for (const auto& [n, v] : l.conceptos) d->conceptos[n] = v;
            const bool ok = m_imp.escribir(*d);
            // Without this, a value would pass to the next employee: after a row with concepts 3
            // and 8, a row with concept 3 alone would still carry the 8.
            for (const auto& [n, v] : l.conceptos) d->conceptos[n] = vacio;
            if (!ok) {
                refusado = &l;
                // Copied before the transaction is left, since ending it may replace the
                // connection's last error.
                causa = c.lastError().description;
                return false;
            }
            ++escritos;
            if (m_imp.estado) m_imp.estado(2, QStringLiteral("Registros importados ") + QString::number(escritos));
        }
        return true;
    });
    if (guardado) {
        r.escritos = escritos;
        return;
    }
    if (m_imp.estado) m_imp.estado(2, QStringLiteral("Registros importados 0"));
    if (r.fin == ResultadoHoja::Cancelada) return;
    // Told once the book is taken back, so the box never holds the company.
    r.fin = ResultadoHoja::Error;
    // With no refused row the failure came from outside the row calls, such as the commit, so the
    // connection is asked for its error here.
    if (refusado)
        r.error = QStringLiteral("La base de datos no aceptó el renglón %1 de la hoja %2; no se importó ningún registro del libro.\n")
                      .arg(refusado->fila)
                      .arg(f.nombre(refusado->hoja)) +
                  causa;
    else
        r.error = QStringLiteral("No se pudo guardar el libro en la base de datos; no se importó ningún registro.\n") + c.lastError().description;
    MsgBox(r.error, vbExclamation, QStringLiteral("Kronvale"));
}

// Goes down column 1 looking for marker rows, while m_datos tells whether the rows between them
// are data. True means the sheet was read to its end, by the last row or by the gap; false stops
// the whole book.
bool LectorInstrucciones::leerHoja(FuenteHoja& f, int hoja, ResultadoHoja& r)
{
    m_hoja = hoja;
    m_nombreHoja = f.nombre(hoja);
    if (!f.seleccionar(hoja)) return falla(r, f.error()); // never read as an empty sheet
    if (m_imp.estado) m_imp.estado(0, QStringLiteral("Importando Hoja:") + f.nombre(hoja));
    // A section left open at the end of one sheet does not go on in the next.
    m_datos = false;
    m_conEmpleados = false;
    m_finDatos.reset();
    m_hueco = 0;
    for (int k = 1; k <= kHojaUltimaFila; ++k) {
        // A formula whose value is not known is never read as an empty cell or a zero.
        if (const QString p = f.problema(k, 1); !p.isEmpty()) return falla(r, p);
        const QString primera = texto(f.valor(k, 1)).toUpper();
        if (m_imp.cancelado && m_imp.cancelado()) {
            r.fin = ResultadoHoja::Cancelada;
            return false;
        }
        const QString marca = hojaSinBlancos(primera);
        const bool marcador = marca.startsWith(QLatin1String("INICIOINSTRUCCIONES")) || marca.startsWith(QLatin1String("FININSTRUCCIONES"));
        // A marker row is read first as a data row of the section above it, with that section's
        // columns, so an employee written on the same row is not lost. instrucciones may change
        // the columns only after that.
        if (m_datos && !renglon(f, k, marcador, r)) return false;
        if (marcador) {
            m_conEmpleados = false;
            // The object is tied to the end and the employee column of the section just closed.
            m_finDatos.reset();
        }
        if (marca.startsWith(QLatin1String("INICIOINSTRUCCIONES"))) {
            // The whole row is checked, since a formula without a known value would read as empty
            // and its column would be passed over unnoticed.
            if (const QStringList p = f.problemas(k); !p.isEmpty()) return falla(r, p.first());
            if (!instrucciones(f, k)) return falla(r, QStringLiteral("Número fuera de rango en la fila %1.").arg(k));
            r.hayIns = r.hayIns || m_ins > 0;
            // Without an employee column the rows below are not read as data, but the scan goes on
            // and a later instruction row can open a section.
            m_datos = m_emp > 0 || m_rfc > 0;
            if (m_datos) {
                m_hueco = 0;
            } else {
                MsgBox(QStringLiteral("Falta especificar el campo para identificar al empleado, use 'EMPLEADO' o 'RFC' para "
                                      "identificar al empleado. "),
                       vbInformation, QStringLiteral("Kronvale"));
            }
        }
        if (marca.startsWith(QLatin1String("FININSTRUCCIONES"))) {
            m_datos = false;
            m_hueco = 0;
        }
        // An employee row sets the counter to 0 and the increment below makes it 1. After an
        // employee on row 10 with none under it, the counter reaches 199 on row 209 and the sheet
        // ends there. The test follows the reading of the row, so an employee on row 209 itself
        // still keeps the scan going.
        if (m_hueco == kHojaHueco) break;
        ++m_hueco;
    }
    return true;
}

// False only when a code's number does not fit 32 bits; the caller reports it with the row.
bool LectorInstrucciones::instrucciones(FuenteHoja& f, int fila)
{
    m_valores.clear();
    m_fec.fill(0), m_ser.fill(0), m_com.fill(0), m_ofi.fill(0);
    m_emp = 0;
    int malas = 0;
    // Empty cells count as unrecognised, and this is what ends the scan: with the last CON in
    // column 12 and nothing after it, it stops after column 112. EMP, RFC, INS and a CON or CAT
    // within range put the count back to 0, while the other known codes leave it unchanged.
    for (int c = 1; malas < kHojaMalas; ++c) {
        const Codigo k = codigo(texto(f.valor(fila, c)));
        qint64 n = 0;
        if (!hojaEntero(k.numero, std::numeric_limits<qint32>::max(), n)) return false;
        const QString& q = k.clave;
        if (q == QLatin1String("EMP") || q == QLatin1String("RFC") || q == QLatin1String("INS")) {
            (q == QLatin1String("EMP") ? m_emp : q == QLatin1String("RFC") ? m_rfc : m_ins) = c;
            malas = 0;
        } else if (q == QLatin1String("CON") || q == QLatin1String("CAT")) {
            // The number is later the index into RenglonHoja::conceptos, which ends at 300, so a
            // column outside the range is left out.
            if (n >= 1 && n <= 300) {
                m_valores << Columna{q == QLatin1String("CAT"), int(n), k.u, k.v, c, texto(f.valor(fila, c)).trimmed()};
                malas = 0;
            }
        } else if (q == QLatin1String("CC") || q == QLatin1String("DP")) {
            (q == QLatin1String("CC") ? m_cc : m_dp) = c;
        } else if (q == QLatin1String("FEC") || q == QLatin1String("SER") || q == QLatin1String("COM") || q == QLatin1String("FOL") ||
                   q == QLatin1String("OFI") || (m_imp.iniFin && (q == QLatin1String("INI") || q == QLatin1String("FIN")))) {
            // Number n is kept at place n - 1. Concept 300 therefore gets no date, comment or
            // document column, and renglon stops at the same limit.
            if (n >= 1 && n <= 299) {
                auto& col = q == QLatin1String("FEC") ? m_fec
                            : q == QLatin1String("SER") ? m_ser
                            : q == QLatin1String("OFI") ? m_ofi
                            : q == QLatin1String("INI") ? m_ini
                            : q == QLatin1String("FIN") ? m_fin
                                                        : m_com;
                // COM and FOL both go to m_com, so when a row has both for one number the column
                // further right is kept.
                col[n - 1] = c;
            }
        } else {
            ++malas;
        }
    }
    // The columns a data row is read from.
    m_leidas.clear();
    for (int c : {m_emp, m_rfc, m_ins, m_cc, m_dp}) m_leidas << c;
    for (const Columna& c : m_valores) m_leidas << c.columna;
    for (const auto* cols : {&m_fec, &m_ini, &m_fin, &m_com, &m_ofi}) m_leidas.append(QList<int>(cols->begin(), cols->end()));
    // 0 stands for a column the instructions do not name; rows and columns count from 1, so it
    // must not be asked for.
    m_leidas.removeAll(0);
    return true;
}

// Notes the place only; leer writes the mark at the end. A cell that already holds text is left as
// it is.
void LectorInstrucciones::marcar(FuenteHoja& f, int fila)
{
    if (m_ins <= 0 || !texto(f.valor(fila, m_ins)).trimmed().isEmpty()) return;
    m_marcas << Marca{m_hoja, fila, m_ins};
}

bool LectorInstrucciones::existe(long empleado)
{
    // Filled at the first employee number that needs it, so a book without any runs no query here.
    if (!m_empleados) {
        // One read for the whole book of the employees the user may handle, in place of one a row.
        m_empleados.emplace();
        FiltroEmpleados filtro;
        nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT NTRAB FROM [CATALOGO EMPLEADOS]") + filtro.where(), filtro.valores(),
                                       kv::sql::Donde(m_imp.modulo, QStringLiteral("IMPORTAR")));
        for (; !rs.eof(); rs.moveNext()) m_empleados->insert(long(rs.toLong(QStringLiteral("NTRAB"))));
    }
    return m_empleados->contains(empleado);
}

bool LectorInstrucciones::palabraFinal(FuenteHoja& f, int fila)
{
    if (!m_finDatos) {
        // The section ends at the next marker row, or with the gap that ends a sheet.
        int ultima = fila;
        // Looks one row ahead to keep the marker outside the section: for a word on row 20 and a
        // marker on row 31, ultima ends at 30.
        while (ultima < kHojaUltimaFila) {
            const QString m = hojaSinBlancos(texto(f.valor(ultima + 1, 1)).toUpper());
            if (m.startsWith(QLatin1String("INICIOINSTRUCCIONES")) || m.startsWith(QLatin1String("FININSTRUCCIONES"))) break;
            ++ultima;
        }
        // The function below keeps its own copy of the column, as m_emp changes with the next
        // instruction row, but holds f by reference: it may be called only while this source is
        // open with this sheet selected. A formula without a known value is given as 0, not as the
        // empty cell it reads as.
        const int emp = m_emp;
        m_finDatos = std::make_unique<FinDeDatos>(
            [&f, emp](int k) { return f.problema(k, emp).isEmpty() ? f.valor(k, emp) : QVariant(0); }, ultima, kHojaHueco);
    }
    return m_finDatos->palabraFinal(fila, m_conEmpleados);
}

// True lets the scan go on, also when the row gives no employee; false means that falla has
// already told the reason.
bool LectorInstrucciones::renglon(FuenteHoja& f, int fila, bool marcador, ResultadoHoja& r)
{
    // Done before any value is used, because these cells read as empty and would pass for missing
    // data.
    for (int c : m_leidas)
        if (const QString p = f.problema(fila, c); !p.isEmpty()) return falla(r, p);
    double empleado = 0;
    if (m_emp > 0) {
        // A word in the employee column under the last employee (a "Total" line, a signature) or
        // on a marker row is a row of another kind; among the rows it is refused by name, never
        // passed over, and so is anything else that is no employee number: a logical value, an
        // error, a fraction, a text that begins as a number and is none ("2 3" is no 23).
        const QVariant v = f.valor(fila, m_emp);
        // A word accepted as another kind of row leaves empleado at 0, and the row then ends at
        // the test for numbers below 1. On a marker row the word is accepted without asking
        // palabraFinal.
        if (!CeldaImport::esPalabra(v) || (!marcador && !palabraFinal(f, fila))) {
            const CeldaImport c = celda(f, fila, m_emp, CeldaImport::EsperaEmpleado);
            if (c.rechazada()) return falla(r, c.rechazo);
            empleado = c.numero;
        }
    } else if (m_rfc > 0) {
        // Dashes and blanks are taken out before the search, so "ABC-1 2" is looked up as ABC12.
        QString rfc = texto(f.valor(fila, m_rfc)).trimmed();
        rfc.remove(QLatin1Char('-'));
        rfc = hojaSinBlancos(rfc);
        if (!rfc.isEmpty()) {
            FiltroEmpleados filtro;
            const QString cond = filtro.condicion();
            QVariantList vals{rfc};
            vals << filtro.valores();
            // The filter's condition stands in parentheses so that an OR inside it cannot widen
            // the RFC test. The RFC goes first in vals because its placeholder comes first. The
            // order by NTRAB favours the lowest number when several employees share an RFC.
            const QVariant n = kv::sql::escalar(QStringLiteral("SELECT NTRAB FROM [CATALOGO EMPLEADOS] WHERE NRFC = ?") +
                                                    (cond.isEmpty() ? QString() : QStringLiteral(" AND (") + cond + QStringLiteral(")")) +
                                                    QStringLiteral(" ORDER BY NTRAB"),
                                                vals, kv::sql::Donde(m_imp.modulo, QStringLiteral("IMPORTAR")));
            if (n.isValid() && !n.isNull()) {
                empleado = n.toDouble();
            } else {
                m_faltantes.append({0, rfc});
                marcar(f, fila);
            }
        }
    }
    qint64 numeroEmp = 0;
    if (!hojaEntero(empleado, std::numeric_limits<qint32>::max(), numeroEmp))
        return falla(r, QStringLiteral("Número de empleado fuera de rango en la fila %1.").arg(fila));
    // These cells are checked and their values dropped. The check comes before the employee test,
    // so a bad one stops the import even on a row without an employee.
    for (int col : {m_cc, m_dp}) {
        if (col <= 0) continue;
        const CeldaImport c = celda(f, fila, col, CeldaImport::EsperaNumero);
        if (c.rechazada()) return falla(r, c.rechazo);
        qint64 descartado = 0;
        if (!hojaEntero(c.numero, 32767, descartado)) return falla(r, QStringLiteral("Número fuera de rango en la fila %1.").arg(fila));
    }
    // Blank rows, closing words and RFCs not found leave here without touching m_hueco, so they
    // count towards the gap. A number of 1 or more resets it, even if existe then does not find
    // the employee.
    if (numeroEmp < 1) return true;
    m_hueco = 0;
    m_conEmpleados = true;
    if (!existe(long(numeroEmp))) {
        m_faltantes.append({long(numeroEmp), QString()});
        marcar(f, fila);
        return true;
    }
    if (m_imp.estado)
        m_imp.estado(1, QStringLiteral("Importando renglón   ") + QString::number(fila) + QStringLiteral("        Empleado ") +
                            QString::number(numeroEmp));

    Leido d;
    d.hoja = m_hoja;
    d.fila = fila;
    d.empleado = long(numeroEmp);
    for (const Columna& c : m_valores) {
        const CeldaImport valor = celda(f, fila, c.columna, CeldaImport::EsperaNumero);
        if (valor.rechazada()) return falla(r, valor.rechazo);
        const double x = valor.numero;
        // A zero or empty value creates no concept, and the date, comment and document columns of
        // that concept are not read on its account.
        if (x == 0) continue;
        if (c.categoria) {
            // Category sums are read and kept by no importer; only the warning remains, shown while
            // the book is read, before any transaction.
            if (c.unidades && c.v)
                MsgBox(QStringLiteral("No se están evaluando las unidades de categorías."), vbExclamation, QStringLiteral("Kronvale"));
            continue;
        }
        // Columns of the same concept add up: two CON 5 U cells with 3 and 4 give 7 units, and a
        // CON 5 cell fills the amount of the same entry.
        auto hecho = std::find_if(d.conceptos.begin(), d.conceptos.end(), [&c](const auto& p) { return p.first == c.numero; });
        if (hecho == d.conceptos.end()) {
            ValorConcepto nuevo;
            nuevo.fecha = nuevo.fechaFin = QDate(1899, 12, 30);
            d.conceptos.append({c.numero, nuevo});
            // Appending can move the elements, so the iterator is taken again. No append follows
            // in this pass, and the reference v stays good.
            hecho = d.conceptos.end() - 1;
        }
        ValorConcepto& v = hecho->second;
        (c.unidades ? v.unidades : v.importe) += x;
        if (!c.unidades && !r.importes.contains(c.codigo)) r.importes << c.codigo;
        if (c.numero > 299) continue;
        const int i = c.numero - 1;
        int colFecha = m_fec[i];
        // For an importer with iniFin, the INI column of a concept takes the place of its FEC
        // column as the start date.
        if (m_imp.iniFin && m_ini[i] > 0) colFecha = m_ini[i];
        for (const auto& [columna, dia] : {std::pair{colFecha, &v.fecha}, std::pair{m_imp.iniFin ? m_fin[i] : 0, &v.fechaFin}}) {
            if (columna <= 0) continue;
            // This d is the day cell and hides the row being gathered until the end of the inner
            // loop.
            const CeldaImport d = celda(f, fila, columna, CeldaImport::EsperaDia);
            if (d.rechazada()) return falla(r, d.rechazo);
            // A cell that holds no day leaves the date at day zero.
            if (d.clase == CeldaImport::Dia) *dia = d.dia;
        }
        // A comment or a document is a text: an error value there is refused, never stored.
        for (const auto& [columna, destino] : {std::pair{m_com[i], &v.comentario}, std::pair{m_ofi[i], &v.documento}}) {
            if (columna <= 0) continue;
            const CeldaImport t = celda(f, fila, columna, CeldaImport::EsperaTexto);
            if (t.rechazada()) return falla(r, t.rechazo);
            *destino = t.texto;
        }
    }
    // Tested last, so a row whose INS text begins with S has had its cells checked like the
    // others, and is then left out.
    if (m_ins > 0 && texto(f.valor(fila, m_ins)).trimmed().toUpper().startsWith(QLatin1Char('S'))) return true;
    // A row without any value is kept too: escribir is called for it and it counts as written.
    m_leidos << std::move(d);
    return true;
}

} // namespace kv::payroll
