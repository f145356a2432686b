/*
 * Stores incapacities in REGISTRO VACACIONES and keeps the marks of each covered day in step with
 * them through MarcasDia. A window picks codes from the lists, checks start, days and series
 * against the employee's other rows, then saves or withdraws one row at a time. Row, day marks and
 * audit go in a single transaction; the payroll object, when given, is told after it has
 * succeeded. registraMarcas supplies the queries that tell whether a day is still covered, so a
 * row has to be written or deleted before its days are marked or released. The rest compares
 * stored rows with day marks and decides whose password authorises a change.
 */
#include "attendance/Incapacidades.h"

#include "attendance/IncapacidadesNomina.h"
#include "core/Db.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/cAuditoria.h"
#include "core/tBitacora.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"
#include "engine/MarcasDia.h"

#include <QCoreApplication>

namespace Incapacidades {

namespace {

const QString kModulo = QStringLiteral("PRO_CAPINCA");

// The literals are taken as UTF-8, so this source has to stay in that encoding or the accented
// texts no longer match in the text lookups below.
QList<Entrada> entradas(std::initializer_list<std::pair<const char*, int>> l)
{
    QList<Entrada> out;
    for (const auto& [t, c] : l) out << Entrada{QString::fromUtf8(t), c};
    return out;
}

// The first entry with the code wins; an unknown code gives an empty text, not an error.
QString textoDe(const QList<Entrada>& l, int codigo)
{
    for (const Entrada& e : l)
        if (e.codigo == codigo) return e.texto;
    return QString();
}

} // namespace

// The order is that of display and differs from the codes: 5 and 6 come before 3. Only the code
// may be stored or compared, never the position in the list.
const QList<Entrada>& tipos()
{
    static const QList<Entrada> l = entradas({{"Inc. x Maternidad", 1},
                                              {"Inc. x Riesgo de trabajo", 2},
                                              {"Inc. de Trayecto", 5},
                                              {"Inc. x Enf. Profesional", 6},
                                              {"Inc. x Enf. Gral.", 3},
                                              {"Inc. x Enf. Gral. > 4 días", 7},
                                              {"Inc. Interna", 4},
                                              {"Licencia 140 Bis", 11}});
    return l;
}

// The same code can carry another text here: 4 is "Inc. Interna" in tipos() and "Cert. médico de
// lactancia" in this list. A code has to be looked up in the list it was chosen from.
const QList<Entrada>& tiposZeltamora()
{
    static const QList<Entrada> l = entradas({{"Inc. x Maternidad", 1},
                                              {"Inc. x Riesgo de trabajo", 2},
                                              {"Prob. riesgo de trabajo", 5},
                                              {"Enf. no profesional", 3},
                                              {"Cert. médico de lactancia", 4},
                                              {"Inc. x Enf. Profesional", 6},
                                              {"Sin clasificar", 10}});
    return l;
}

const QList<Entrada>& secuelas()
{
    static const QList<Entrada> l = entradas({{"0 Ninguna", 0},
                                              {"1 Incapacidad temporal", 1},
                                              {"2 Valuación inicial provisional", 2},
                                              {"3 Valuación inicial definitiva", 3},
                                              {"4 Defunción", 4},
                                              {"5 Recaída", 5},
                                              {"6 Valuación post. a la fecha de alta", 6},
                                              {"7 Revaluación provisional", 7},
                                              {"8 Recaida sin alta médica", 8},
                                              {"9 Revaluación definitiva", 9}});
    return l;
}

const QList<Entrada>& controles()
{
    static const QList<Entrada> l = entradas({{"0 Ninguna", 0},
                                              {"1 Única", 1},
                                              {"2 Inicial", 2},
                                              {"3 Subsecuente", 3},
                                              {"4 Alta médica o ST-2", 4},
                                              {"5 Valuación o ST-3", 5},
                                              {"6 Defunción o ST-3", 6},
                                              {"7 Prenatal", 7},
                                              {"8 Enlace", 8},
                                              {"9 Postnatal", 9}});
    return l;
}

QString BuscarTipoInc(int codigo, const QList<Entrada>& lista) { return textoDe(lista, codigo); }

// Blanks at the ends and letter case are ignored. 0 means not found, which is unambiguous for the
// two kind lists because neither uses it as a code.
int RegresaIndex(const QString& texto, const QList<Entrada>& lista)
{
    const QString t = texto.trimmed().toUpper();
    for (const Entrada& e : lista)
        if (e.texto.trimmed().toUpper() == t) return e.codigo;
    return 0;
}

// The text depends on the kind too: code 0 gives "0 Ninguna" for kind 2 but an empty text for kind
// 7, and kind 3 shows nothing whatever its code.
QString Secuela(int tipo, int codigo)
{
    if (tipo == 3) return QString();
    if (codigo == 0 && (tipo == 1 || tipo == 7 || tipo == 11)) return QString();
    return textoDe(secuelas(), codigo);
}

QString CONTROL(int codigo) { return textoDe(controles(), codigo); }

// The text must match exactly, blanks included. An unknown text gives 0, the same result as "0
// Ninguna", so the caller cannot tell them apart.
int RegresaIndexSecuela(const QString& texto)
{
    for (const Entrada& e : secuelas())
        if (e.texto == texto) return e.codigo;
    return 0;
}

// The trim is needed because LlenarListaControl adds two blanks to some texts; without it those
// entries would come back as 0.
int RegresaIndexControl(const QString& texto)
{
    const QString t = texto.trimmed();
    for (const Entrada& e : controles())
        if (e.texto == t) return e.codigo;
    return 0;
}

// The controls offered for a key from claveControl: a sequel code from 0 to 9, or 20 for
// maternity. Sequel 4 (Defunción) offers just control 6, key 20 offers 7, 8 and 9, and an unknown
// key such as -1 gives an empty list.
QList<Entrada> LlenarListaControl(int clave)
{
    QList<int> codigos;
    switch (clave) {
    case 0: codigos = {0}; break;
    case 1: case 5: case 8: codigos = {1, 2, 3, 4}; break;
    case 2: case 3: case 6: case 7: case 9: codigos = {5}; break;
    case 4: codigos = {6}; break;
    case 20: codigos = {7, 8, 9}; break;
    default: break;
    }
    QList<Entrada> out;
    for (int c : codigos) {
        QString t = CONTROL(c);
        // Controls 4 to 6 get two trailing blanks in the list, so their texts differ from those of
        // CONTROL(); RegresaIndexControl trims them off again.
        if (c >= 4 && c <= 6) t += QStringLiteral("  ");
        out << Entrada{t, c};
    }
    return out;
}

bool secuelaHabilitada(int tipo) { return tipo == 2 || tipo == 5 || tipo == 6; }
bool controlHabilitado(int tipo) { return tipo != 4 && tipo != 11; }

// Turns kind and sequel into the key of LlenarListaControl. Kinds 3 and 7 have no sequel to
// choose, so they use the list of sequel 1 (controls 1 to 4); maternity has its own key 20; a kind
// without controls gives -1 and so an empty list.
int claveControl(int tipo, int secuela)
{
    switch (tipo) {
    case 1: return 20;
    case 3: case 7: return 1;
    case 2: case 5: case 6: case 11: return secuela;
    default: return -1;
    }
}

// Translates the kind to the payroll's numbering. Codes 1 to 7 are permuted among themselves (3
// becomes 1, 7 becomes 2, 1 becomes 3), so a translated value still looks like a valid kind and
// must not be translated twice. A kind not listed gives 0.
int tipoNomina(int tipo)
{
    switch (tipo) {
    case 1: return 3;
    case 2: return 4;
    case 3: return 1;
    case 4: return 7;
    case 5: return 5;
    case 6: return 6;
    case 7: return 2;
    case 11: return 11;
    default: return 0;
    }
}

// Packs the date as day, month and two-digit year: 5 March 2024 gives 50000 + 300 + 24 = 50324.
// The day's leading zero is lost and the numbers do not sort by date. An invalid date, or one up
// to 30/12/1899, gives 0.
long date2Num(const QDate& d)
{
    if (!d.isValid() || d <= QDate(1899, 12, 30)) return 0;
    return long(d.day()) * 10000 + long(d.month()) * 100 + long(d.year() % 100);
}

// Reports the first period in list order that contains the date, both ends included; an empty
// notice means none does. Nothing here skips the row being edited, so otros has to come without
// it. The notice's flag is true only when both start on the same day.
Aviso validaInicio(const QList<Periodo>& otros, const QDate& valor)
{
    for (const Periodo& p : otros) {
        if (!p.inicio.isValid() || valor < p.inicio || valor > p.fin()) continue;
        const QString cap = p.captura.toString(QStringLiteral("dd/MM/yyyy"));
        // Tested before the end date, so a one-day period, where both are equal, is reported as a
        // coinciding start.
        if (valor == p.inicio)
            return {QStringLiteral("La fecha de inicio coincide con la fecha de inicio de la incapacidad capturada el día ") + cap +
                        QStringLiteral(". Por favor verifique."),
                    true};
        if (valor == p.fin())
            return {QStringLiteral("La fecha de inicio coincide con la fecha final de la incapacidad capturadad el día ") + cap +
                        QStringLiteral(". Por favor verifique."),
                    false};
        return {QStringLiteral("La fecha de aplicación está dentro de los días de incapacidad capturadas el día ") + cap +
                    QStringLiteral(". Por favor verifique."),
                false};
    }
    return {};
}

// Checks the end and the enclosed periods; a start inside another period is left to validaInicio.
// Against a period from 10 to 15, a new one from 12 to 20 passes here and is caught there, so both
// checks are needed to rule out an overlap.
Aviso validaDias(const QList<Periodo>& otros, const QDate& inicio, double dias)
{
    // The first day counts: 3 days from the 10th end on the 12th. A fraction of a day is cut off,
    // so 2.5 days end like 2.
    const QDate fin = inicio.addDays(qint64(dias) - 1);
    for (const Periodo& p : otros) {
        if (!p.inicio.isValid()) continue;
        const QString cap = p.captura.toString(QStringLiteral("dd/MM/yyyy"));
        if (p.inicio <= fin && fin <= p.fin())
            return {QStringLiteral("La fecha final está dentro de los días de la incapacidad capturaron el día ") + cap +
                        QStringLiteral(". Por favor verifique."),
                    true};
        if (inicio <= p.inicio && fin >= p.fin())
            return {QStringLiteral("Algunos días de la incapacidad también se incluyen en la incapacidad capturada el día ") + cap +
                        QStringLiteral(". Por favor verifique."),
                    true};
    }
    return {};
}

// Looks for the series first among the stored incapacities of all employees, then among the
// employee's other rows as held by the caller, which may not be stored yet. An empty series is
// accepted without a search. seriesOtros runs parallel to otros: index i of both has to be the
// same row.
Aviso validaSerie(const QString& serie, long empleado, const QDate& captura, const QDate& inicio, const QList<Periodo>& otros,
                  const QStringList& seriesOtros)
{
    const QString s = serie.trimmed();
    if (s.isEmpty()) return {};
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT REG_EMPCVE, REG_FECHA, REG_FECHAAPLI FROM [REGISTRO VACACIONES] "
                                                  "WHERE REG_SERIE = ? AND REG_TIPOMOVTO = 1 ORDER BY REG_FECHA"),
                                   {s}, kv::sql::Donde(kModulo, QStringLiteral("BuscarNumSerie")));
    for (; rs.ok() && !rs.eof(); rs.moveNext()) {
        const long e = rs.toLong(QStringLiteral("REG_EMPCVE"));
        const QDate f = rs.toDate(QStringLiteral("REG_FECHA"));
        // Employee, capture date and start date are the key of a row, so a match on the three is
        // the row being edited and not a duplicate.
        if (e == empleado && f == captura && rs.toDate(QStringLiteral("REG_FECHAAPLI")) == inicio) continue;
        return {QStringLiteral("El número de serie que está capturando ya existe en otra incapacidad para el empleado ") +
                    QString::number(e) + QStringLiteral(" capturada el día ") + f.toString(QStringLiteral("dd/MM/yyyy")) +
                    QLatin1Char('.'),
                true};
    }
    for (qsizetype i = 0; i < seriesOtros.size() && i < otros.size(); ++i)
        if (seriesOtros.at(i).trimmed() == s)
            return {QStringLiteral("El número de serie que está capturando ya existe en otra incapacidad para este empleado "
                                   "capturada el día ") +
                        otros.at(i).captura.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('.'),
                    true};
    return {};
}

// Marks or releases the days from inicio to fin, with the pay mark on the day equal to pago. The
// previous dates tell which days an edited incapacity no longer covers; invalid ones mean there
// was no earlier range. It stops at the first day that fails and leaves the earlier ones written,
// so it has to run inside the caller's transaction.
bool ActualizaMovimientos(const QDate& inicio, const QDate& fin, const QDate& inicioPrevio, const QDate& finPrevio, bool liberando,
                          const QDate& pago, long empleado)
{
    const auto dia = [&](const QDate& d, bool marcar) {
        if (!MarcasDia::Reg_esInc(empleado, d, marcar)) return false;
        // Releasing works the pay mark out again from the incapacities that still start that day.
        return MarcasDia::Reg_PagarIncapacidad(empleado, d, marcar && d == pago);
    };
    QDate finAnterior = finPrevio;
    if (inicioPrevio.isValid() && inicioPrevio != inicio) {
        // A moved start releases the whole old range first. The call passes no previous dates, so
        // it goes straight to the day loop and recurses no further.
        if (!ActualizaMovimientos(inicioPrevio, finPrevio, QDate(), QDate(), true, QDate(), empleado)) return false;
        // The old range is already released; with the previous end equal to the new one the
        // shortening branch is passed over and the new range gets marked.
        finAnterior = fin;
    }
    // Same start and an earlier end: only the days cut off are released, as the remaining ones are
    // marked already. From 1 to 10 shortened to 1 to 7, days 8, 9 and 10 are released.
    if (finAnterior.isValid() && fin < finAnterior && !liberando) {
        for (QDate d = fin.addDays(1); d <= finAnterior; d = d.addDays(1))
            if (!dia(d, false)) return false;
        return true;
    }
    for (QDate d = inicio; d <= fin; d = d.addDays(1))
        if (!dia(d, !liberando)) return false;
    return true;
}

// Saves one row of the window, with the c flags telling which fields changed. The row is updated
// by its key and inserted when no row was there. On failure it returns false with the flags and
// previous dates untouched, so the same row can be saved again.
bool grabar(long empleado, Fila& f, const QDateTime& momento, bool primera, const Opciones& o)
{
    // The stored end is kept unless it is missing or the start or days changed: 5 days from 10
    // June give 14 June.
    if (!f.fin.isValid() || f.cInicio || f.cDias) f.fin = f.inicio.addDays(qint64(f.dias) - 1);
    const long usuario = Usuario().USER_ID;
    // Without conComentario both texts are empty, and since they are written on every save they
    // replace what the row held.
    const QString comentario = o.conComentario ? f.comentario : QString();
    const QString docto = o.conComentario ? f.docto : QString();
    const bool ok = kv::inTransaction(kv::cnn(), [&] {
        // The start date is part of the key, so a moved start cannot be updated in place: the row
        // under the old key is deleted, the update normally finds nothing under the new key and
        // the insert writes the row in full.
        if (f.cInicio && f.inicioPrevio.isValid() && f.inicioPrevio != f.inicio) {
            if (kv::sql::ejecutar(QStringLiteral("DELETE FROM [REGISTRO VACACIONES] WHERE REG_EMPCVE = ? AND REG_FECHA = ? AND "
                                                 "REG_FECHAAPLI = ?"),
                                  {qlonglong(empleado), f.captura, f.inicioPrevio}, kv::sql::Donde(kModulo, QStringLiteral("Grabar"))) < 0)
                return false;
        }
        tSqlMake m(&kv::cnn());
        m.Inicializa(QStringLiteral("REGISTRO VACACIONES"), tSqlMake::Update);
        m.AddKey(QStringLiteral("REG_EMPCVE"), qlonglong(empleado), true, tSqlMake::Long);
        m.AddKey(QStringLiteral("REG_FECHA"), f.captura, true, tSqlMake::Date);
        m.AddKey(QStringLiteral("REG_FECHAAPLI"), f.inicio, true, tSqlMake::Date);
        m.Add(QStringLiteral("REG_TIPOMOVTO"), 1, true, tSqlMake::Integer);
        m.Add(QStringLiteral("REG_DIAS"), f.dias, f.cDias, tSqlMake::Double);
        m.Add(QStringLiteral("REG_RECAIDA"), false, f.cSecuela, tSqlMake::Boolean);
        m.Add(QStringLiteral("REG_SERIE"), f.serie.left(11), f.cSerie, tSqlMake::String);
        m.Add(QStringLiteral("REG_TIPOINC"), f.tipo, f.cTipo, tSqlMake::Integer);
        m.Add(QStringLiteral("REG_SECUELA"), f.secuela, f.cSecuela, tSqlMake::Integer);
        m.Add(QStringLiteral("REG_CONTROL"), f.control, f.cControl, tSqlMake::Integer);
        m.Add(QStringLiteral("REG_MODIFICADO"), momento, true, tSqlMake::DateTime);
        m.Add(QStringLiteral("REG_USUARIO"), qlonglong(usuario), true, tSqlMake::Integer);
        m.Add(QStringLiteral("REG_FECHAFIN"), f.fin, true, tSqlMake::Date);
        m.Add(QStringLiteral("REG_NOMI"), qlonglong(f.nomina), true, tSqlMake::Long);
        m.Add(QStringLiteral("REG_DOCTO"), docto, true, tSqlMake::String);
        m.Add(QStringLiteral("REG_COMENTARIO"), comentario, true, tSqlMake::String);
        long n = m.Execute();
        if (n < 0) return false;
        // No row updated means a new incapacity or a moved start. The insert writes every column
        // regardless of the change flags, as there is no stored value to keep.
        if (n == 0) {
            tSqlMake a(&kv::cnn());
            a.Inicializa(QStringLiteral("REGISTRO VACACIONES"), tSqlMake::Insert);
            a.AddKey(QStringLiteral("REG_EMPCVE"), qlonglong(empleado), true, tSqlMake::Long);
            a.AddKey(QStringLiteral("REG_FECHA"), f.captura, true, tSqlMake::Date);
            a.AddKey(QStringLiteral("REG_FECHAAPLI"), f.inicio, true, tSqlMake::Date);
            a.Add(QStringLiteral("REG_TIPOMOVTO"), 1, true, tSqlMake::Integer);
            a.Add(QStringLiteral("REG_DIAS"), f.dias, true, tSqlMake::Double);
            a.Add(QStringLiteral("REG_RECAIDA"), false, true, tSqlMake::Boolean);
            a.Add(QStringLiteral("REG_SERIE"), f.serie, true, tSqlMake::String);
            a.Add(QStringLiteral("REG_TIPOINC"), f.tipo, true, tSqlMake::Integer);
            a.Add(QStringLiteral("REG_SECUELA"), f.secuela, true, tSqlMake::Integer);
            a.Add(QStringLiteral("REG_CONTROL"), f.control, true, tSqlMake::Integer);
            // The zero date marks a row not modified since its insert; the update above writes the
            // moment instead.
            a.Add(QStringLiteral("REG_MODIFICADO"), QDateTime(Sql::zeroDate(), QTime(0, 0)), true, tSqlMake::DateTime);
            a.Add(QStringLiteral("REG_USUARIO"), qlonglong(usuario), true, tSqlMake::Integer);
            a.Add(QStringLiteral("REG_FECHAFIN"), f.fin, true, tSqlMake::Date);
            a.Add(QStringLiteral("REG_NOMI"), qlonglong(f.nomina), true, tSqlMake::Long);
            a.Add(QStringLiteral("REG_DOCTO"), docto, true, tSqlMake::String);
            a.Add(QStringLiteral("REG_COMENTARIO"), comentario, true, tSqlMake::String);
            if (a.Execute() <= 0) return false;
        }
        // The process-log row of kind 13 goes with the call flagged primera, so a caller that
        // saves several rows in one go can log them once.
        if (primera && !tBitacora().Grabar(usuario, 13, 0, 0, 0, empleado, 0)) return false;
        // Comes after the row is written, since the coverage queries read the table. Day marks are
        // touched only when the start or the days changed, so a new row needs one of these flags
        // set to have its days marked.
        if ((f.cInicio || f.cDias) &&
            !ActualizaMovimientos(f.inicio, f.fin, f.inicioPrevio, f.finPrevio, false, f.inicio, empleado))
            return false;
        cAuditoria aud;
        const auto audita = [&](int tipo, const QString& valor) {
            return aud.Agregar(empleado, momento, 0, tipo, 0, false, f.captura, QStringLiteral("0"), valor);
        };
        // With marcaM each changed field leaves its own audit line (52 kind, 53 start, 54 days, 56
        // series) with the new value; otherwise a single line of kind 57 stands for the row. A
        // failed audit line undoes the save as well.
        if (f.marcaM) {
            if (f.cTipo && !audita(52, f.textoTipo.mid(6))) return false;
            if (f.cInicio && !audita(53, f.inicio.toString(QStringLiteral("dd/MM/yyyy")))) return false;
            if (f.cDias && !audita(54, QString::number(f.dias))) return false;
            if (f.cSerie && !audita(56, f.serie)) return false;
        } else if (!audita(57, QString())) {
            return false;
        }
        return true;
    });
    if (!ok) return false;
    // The stored range becomes the previous one, so that the next edit of the same row releases
    // the right days.
    f.inicioPrevio = f.inicio;
    f.finPrevio = f.fin;
    f.cTipo = f.cSecuela = f.cControl = f.cInicio = f.cDias = f.cSerie = false;
    // Outside the transaction on purpose of order: the payroll hears only of rows that were
    // stored, and its outcome does not change the result returned here.
    if (o.nomina)
        o.nomina->ActualizaIncapacidades(false, empleado, o.empresaNomina, f.nomina, f.captura, f.dias, f.inicio, f.control, f.secuela,
                                         f.serie, f.tipo, momento);
    return true;
}

// Deletes the row, releases its days and leaves an audit line of kind 93, all or nothing. dias has
// to be the stored number of days, because the range to release is worked out from it. A row
// already gone is no failure: only a negative result of the delete is.
bool borrar(long empleado, const QDate& captura, const QDate& inicio, double dias, const Opciones& o)
{
    const bool ok = kv::inTransaction(kv::cnn(), [&] {
        if (!cAuditoria().Agregar(empleado, QDateTime::currentDateTime(), 0, 93, 0, false, captura, QStringLiteral("0"), QString()))
            return false;
        if (kv::sql::ejecutar(QStringLiteral("DELETE FROM [REGISTRO VACACIONES] WHERE REG_EMPCVE = ? AND REG_FECHA = ? AND "
                                             "REG_FECHAAPLI = ? AND REG_TIPOMOVTO = 1"),
                              {qlonglong(empleado), captura, inicio}, kv::sql::Donde(kModulo, QStringLiteral("borrarRegistros"))) < 0)
            return false;
        // The row has to be deleted first; otherwise the coverage queries would still find it and
        // count its days as covered.
        return ActualizaMovimientos(inicio, inicio.addDays(qint64(dias) - 1), QDate(), QDate(), true, QDate(), empleado);
    });
    if (!ok) return false;
    if (o.nomina)
        o.nomina->ActualizaIncapacidades(true, empleado, o.empresaNomina, 0, captura, 0, inicio, 0, 0, QString(), 0, QDateTime());
    return true;
}

// Compares every row starting on or after 1 January of the year, later years included, with the
// employee's day rows, and returns one line per disagreement. It only reports and corrects
// nothing. A row with no day rows from its start on is passed over.
QStringList verificaConsistencia(int anio)
{
    QStringList out;
    const kv::sql::Donde donde(kModulo, QStringLiteral("nButton1_Click"));
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT REG_EMPCVE, REG_FECHAAPLI, REG_DIAS FROM [REGISTRO VACACIONES] WHERE "
                                                  "REG_FECHAAPLI >= ? ORDER BY REG_EMPCVE, REG_FECHAAPLI ASC"),
                                   {QDate(anio, 1, 1)}, donde);
    struct Inc {
        long emp;
        QDate ini;
        double dias;
    };
    QList<Inc> incs;
    for (; !rs.eof(); rs.moveNext())
        incs << Inc{long(rs.toLong(QStringLiteral("REG_EMPCVE"))), rs.toDate(QStringLiteral("REG_FECHAAPLI")), rs.toDouble(QStringLiteral("REG_DIAS"))};
    // The rows are copied to a list and the statement released before the loop runs its own
    // queries and lets window events through.
    rs = nRecordset();
    for (const Inc& i : incs) {
        QCoreApplication::processEvents();
        const QDate fin = i.ini.addDays(qint64(i.dias) - 1);
        QList<QPair<QDate, long>> dias;
        nRecordset mov = kv::sql::abrir(QStringLiteral("SELECT REG_ESINC, REG_FCH FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = ? AND "
                                                       "REG_FCH >= ? ORDER BY REG_FCH ASC"),
                                        {qlonglong(i.emp), i.ini}, donde);
        for (; !mov.eof(); mov.moveNext()) dias << qMakePair(mov.toDate(QStringLiteral("REG_FCH")), long(mov.toLong(QStringLiteral("REG_ESINC"))));
        mov = nRecordset();
        if (dias.isEmpty()) continue;
        qsizetype k = 0;
        QDate d = i.ini;
        bool falla = false;
        // Dates and day rows advance together, so a gap in the rows shows as a wrong date. For 3
        // days from the 10th with rows 10, 11 and 13, the third step expects the 12th, finds the
        // 13th and fails.
        for (; d <= fin && k < dias.size(); d = d.addDays(1), ++k) {
            if (dias.at(k).first != d || dias.at(k).second < 1) {
                falla = true;
                break;
            }
        }
        const QString emp = QString::number(i.emp), ini = i.ini.toString(QStringLiteral("dd/MM/yyyy"));
        // d still within the range means the day rows ran out before the end, which counts as
        // missing marks too.
        if (falla || d <= fin) {
            out << QStringLiteral("El empleado ,") + emp + QStringLiteral(", Tiene un error en las Incapacidades capturadas el día ") + ini +
                       QStringLiteral(" al parecer tiene incapacidades de menos en el la captura de movimientos");
            continue;
        }
        // k is now the first day row after the end. If it is marked and no row of the employee
        // starts on that date or later, the mark is reported as surplus. A failed count gives -1,
        // which is not 0, so it is not reported.
        if (k < dias.size() && dias.at(k).second == 1) {
            const QVariant despues = kv::sql::escalar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO VACACIONES] WHERE REG_EMPCVE = ? AND "
                                                                     "REG_FECHAAPLI >= ?"),
                                                      {qlonglong(i.emp), dias.at(k).first}, donde, QVariant(-1));
            if (despues.toLongLong() == 0)
                out << QStringLiteral("El empleado ,") + emp + QStringLiteral(", Tiene un error en las incapacidades capturadas el día ") +
                           ini + QStringLiteral(" al parecer tiene incapacidades de más en la captura de movimientos");
        }
    }
    return out;
}

// Gives MarcasDia the two questions it needs about a day: whether an incapacity covers it, and
// whether one starts on it, which decides the pay mark. The helper is captured by value because
// the registered functions outlive this call.
void registraMarcas()
{
    const auto existe = [](const QString& sql, const QVariantList& v, bool& ok) {
        const QVariant n = kv::sql::escalar(sql, v, kv::sql::Donde(kModulo, QStringLiteral("ActualizaMovimientos")),
                                            QVariant(-1));
        // A failed query yields -1 and clears ok, so that it is not taken for a day without
        // incapacity.
        ok = n.toLongLong() >= 0;
        return n.toLongLong() > 0;
    };
    MarcasDia::registraCobertura(MarcasDia::Marca::Inc, QStringLiteral("REGISTRO VACACIONES"), [existe](long e, const QDate& d, bool& ok) {
        return existe(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO VACACIONES] WHERE REG_TIPOMOVTO = 1 AND REG_EMPCVE = ? AND "
                                     "REG_FECHAAPLI <= ? AND REG_FECHAFIN >= ?"),
                      {qlonglong(e), d, d}, ok);
    });
    MarcasDia::registraCobertura(MarcasDia::Marca::PagarIncapacidad, QStringLiteral("REGISTRO VACACIONES"),
                                 [existe](long e, const QDate& d, bool& ok) {
                                     return existe(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO VACACIONES] WHERE REG_TIPOMOVTO = 1 "
                                                                  "AND REG_EMPCVE = ? AND REG_FECHAAPLI = ?"),
                                                   {qlonglong(e), d}, ok);
                                 });
}

// User 24 unless INC_AUTORIZA says otherwise. A setting that is not a number gives 0, which
// claveAutorizada refuses.
int usuarioAutoriza()
{
    const QString v = RutinasAsistencia::RegisterGet(QStringLiteral("INC_AUTORIZA")).trimmed();
    return v.isEmpty() ? 24 : v.toInt();
}

int usuarioDesdeClave()
{
    const QString v = RutinasAsistencia::RegisterGet(QStringLiteral("INC_USRCLAVE")).trimmed();
    return v.isEmpty() ? 20 : v.toInt();
}

// With the default settings users from 20 up need the password, except 24, who is the approver: 19
// and 24 do not, 20 and 30 do.
bool requiereClave(int usuario) { return usuario >= usuarioDesdeClave() && usuario != usuarioAutoriza(); }

bool claveAutorizada(const QString& tecleada)
{
    const int aprobador = usuarioAutoriza();
    // An approver who does not exist or has no password set authorises nothing, whatever was
    // typed.
    if (aprobador <= 0 || !tUsuarios::TieneClave(aprobador)) return false;
    return tUsuarios::VerificaClave(aprobador, tecleada);
}

} // namespace Incapacidades
