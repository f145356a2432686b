/*
 * Works on overtime one date at a time: it lists the day rows that yield generated or authorised
 * hours, writes or clears the authorised ones, prints them and moves between the dates that hold
 * them. The main list passes each row through Generadas::decide, which combines group rules, user
 * rights, rest days and the schedule engine. The saves take a Guardas, built by Guardas::sesion,
 * and test its past-date and period rules before they write. A save updates the day row first and
 * inserts one only when the update touched none. The simple routines list, save and print stored
 * hours without the engine, while mass capture filters employees, counts who can be written and
 * then writes a range of dates.
 */
#include "attendance/HorasExtrasFecha.h"

#include "core/Db.h"
#include "core/FiltroEmpleados.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tBitacora.h"
#include "core/tCacheUsuarios.h"
#include "core/tCatPeriodos.h"
#include "core/tConfigEmpresa.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"
#include "engine/RutinasAsistenciaMotor.h"

namespace HorasExtrasFecha {

namespace {

kv::sql::Donde heDonde(const QString& rutina)
{
    return {kModulo, rutina};
}

// These two editions skip the period check, and the past-date check on saving. Clearing hours with
// pasadaAlBorrar doesn't consult this, so right 6 still applies there.
bool heEdicionSinGuardas(int edicion)
{
    return edicion == 12 || edicion == 23;
}

// A stored name such as "A/B/C" is shown as "A B C".
QString heNombre(const nRecordset& rs, const QString& col)
{
    return rs.text(col).replace(QLatin1Char('/'), QLatin1Char(' '));
}

} // namespace

// ---- Generated overtime ----

bool verifircAgrupacion(const QString& seleccion, const QString& ngrupos)
{
    // Both strings are read by position, one character per group. A selection without any S
    // accepts everyone; otherwise one shared S is enough. Selection "NSN" accepts "NSS" through
    // index 1, while "SNN" rejects it. Positions beyond the shorter string, or from index 99 on,
    // never match.
    if (!seleccion.contains(QLatin1Char('S'), Qt::CaseInsensitive)) return true;
    if (ngrupos.trimmed().isEmpty()) return false;
    for (int i = 0; i < 99 && i < seleccion.size() && i < ngrupos.size(); ++i)
        if (seleccion.at(i).toUpper() == QLatin1Char('S') && ngrupos.at(i).toUpper() == QLatin1Char('S')) return true;
    return false;
}

// The list mixes single shifts and inclusive ranges: with "1,3,10-15", shift 12 matches through
// the range and shift 2 matches nothing. Blank items are skipped, so "3,,5" acts as "3,5". A range
// written backwards, such as "15-10", matches no shift.
bool BuscarOcurrencia(int turno, const QString& lista)
{
    for (const QString& bruto : lista.split(QLatin1Char(','))) {
        const QString item = bruto.trimmed();
        if (item.isEmpty()) continue;
        const int guion = int(item.indexOf(QLatin1Char('-')));
        if (guion >= 0) {
            const long de = RutinasAsistencia::lVal(item.left(guion).trimmed());
            const long a = RutinasAsistencia::lVal(item.mid(guion + 1).trimmed());
            if (de <= turno && turno <= a) return true;
        } else if (RutinasAsistencia::dval(item) == turno) {
            return true;
        }
    }
    return false;
}

// grupoSinHex is a position counted from 1, and zero or less turns the rule off. With 3, "NNS" is
// excluded through index 2, while "NN" is too short and stays in. The length test must come before
// at(), which would otherwise read past the end.
bool excluidoPorGrupo(int grupoSinHex, const QString& ngrupos)
{
    return grupoSinHex > 0 && ngrupos.contains(QLatin1Char('S'), Qt::CaseInsensitive) && ngrupos.size() >= grupoSinHex
           && ngrupos.at(grupoSinHex - 1).toUpper() == QLatin1Char('S');
}

// Reads the settings and the rest days once, so that decide can run for each row without loading
// them again. The rest days are loaded for this date alone, so the rows given to decide must carry
// the same date.
Generadas::Generadas(const QDate& fecha) : m_fecha(fecha)
{
    m_grupoSinHex = int(RutinasAsistencia::dval(RutinasAsistencia::RegisterGet(QStringLiteral("GRUPOSINHEX"))));
    const tConfigEmpresa& c = ConfigEmpresa();
    m_tipoPermisos = c.TIPOPERMISOS;
    m_sumarHe = m_horario.parametros().IPSUMARHE; // the engine's own copy of the company setting
    m_finSemana = c.HEXFINSEM;
    m_finSemanaTurnos = c.HEXFINSEMTUR;
    Usuario().EmpleadoBloqueado(m_bloqueado);
    m_descansos.Leer(fecha, 0, true);
}

// Returns whether the row belongs in the list and gives its hours through generadas. The group
// rules come first and leave 0 hours without calling the engine. After them the hours are
// calculated even for an employee the user may not see, so a false return can leave a value in
// generadas that the caller must ignore.
bool Generadas::decide(const DiaHE& d, const QString& seleccionGrupos, double& generadas)
{
    generadas = 0;
    if (excluidoPorGrupo(m_grupoSinHex, d.ngrupos)) return false;
    if (!verifircAgrupacion(seleccionGrupos, d.ngrupos)) return false;
    // Type 0 grants access by cost centre and department; other types go by the employee's three
    // supervisor fields. visibleSimple makes the same choice for the simple grid.
    const bool visible = m_tipoPermisos == 0 ? RutinasAsistencia::ValidaCCTOPorUsuario(d.ccto, d.depto)
                                             : RutinasAsistencia::ValidaPermisosPorUsuario(d.sup1, d.sup2, d.sup3);
    std::vector<bool> descansos;
    int cuenta = 0, turnoProg = 0;
    bool flotante = false, variable = false;
    // The range starts and ends on the same date, so only the first element of descansos matters,
    // and an empty result counts as a working day. The other outputs are required by the call but
    // aren't used afterwards.
    m_descansos.Buscar(d.empleado, d.fecha, d.fecha, d.diasDesc, d.ccto, d.depto, descansos, nullptr, cuenta, flotante, d.puesto, variable,
                       turnoProg);
    const bool descanso = !descansos.empty() && descansos.front();
    const int dia = RutinasAsistencia::DiaSemana(d.fecha);
    generadas = m_horario.CalculaHorasExtras(d.turno, dia, d.ent1, d.sal1, d.ent2, d.sal2, false, d.fecha, d.hextrasCfg,
                                             d.hextrasTope, nullptr, d.empleado, false);
    // Rest days that fall on the weekend pay every hour worked on the listed shifts.
    const bool finDeSemana = (m_finSemana == 1 && dia == 6) || (m_finSemana == 2 && dia == 7)
                             || (m_finSemana == 3 && (dia == 6 || dia == 7));
    // The worked hours replace the calculated ones, they aren't added to them. Every condition
    // must hold: with m_finSemana at 1, a rest day on dia 7 keeps the calculated value, while with
    // 3 it changes if the shift is listed.
    if (m_finSemana > 0 && descanso && BuscarOcurrencia(d.turno, m_finSemanaTurnos) && finDeSemana)
        generadas = m_horario.getHorasXDia(d.turno, dia, 1, d.ent1, d.sal1, d.ent2, d.sal2, 0, true);
    // The threshold is held in minutes and compared in hours, strictly: with 30, a row of 0.5
    // hours is left out and one of 0.75 is listed. Hours already authorised keep a row in the list
    // whatever the engine gives, so they can still be seen and withdrawn. The blocked employee and
    // those outside the user's rights stay out in both cases.
    return visible && d.empleado != m_bloqueado && (generadas > m_sumarHe / 60.0 || d.heHoras > 0);
}

// ---- The list ----

QList<FilaHE> refill(const QDate& fecha, Seleccion& sel, bool* ok)
{
    // ok stays false on each early return and turns true only after the last row. An empty list
    // with ok true therefore means that no row qualified, not that the filter or the query failed.
    if (ok) *ok = false;
    QList<FilaHE> out;
    // "CE" has to match the alias of the employee catalogue in the query below, because the
    // filter's condition is appended to that text.
    kv::FiltroEmpleados filtro(QStringLiteral("CE"));
    if (!filtro.selecciones({{&sel.ccto, "NCCTO", "Ccto."}, {&sel.depto, "NDEP", "Depto."}, {&sel.nomina, "NNOMI", "Nómina"}})) {
        kv::MsgBox(filtro.error(), kv::vbExclamation);
        return out;
    }
    QString sql = QStringLiteral(
        "SELECT RM.REG_FCH, RM.REG_HEHORAS, RM.REG_HEMOTIVO, RM.REG_EMPCVE, CE.NNOM, CE.NCCTO, CE.NDEP, CE.NHEXTRASCFG, "
        "CE.NHEXTRASTOPE, RM.Reg_HESupCve, RM.REG_TURNO, RM.REG_ENTRADA1, RM.REG_SALIDA1, RM.REG_SALIDA2, RM.REG_ENTRADA2, "
        "CE.NGRUPOS, CE.NSUP1, CE.NSUP2, CE.NSUP3, CE.NDIASDESC, CE.NPUESTO_NO FROM [REGISTRO MOVIMIENTOS] AS RM INNER JOIN "
        "[Catalogo Empleados] AS CE ON RM.REG_EMPCVE = CE.NTRAB WHERE RM.REG_FCH = ?");
    QVariantList vals{fecha};
    // The filter's values go after the date because the markers are filled by position and its
    // condition follows REG_FCH = ?.
    if (!filtro.condicion().isEmpty()) {
        sql += QStringLiteral(" AND ") + filtro.condicion();
        vals += filtro.valores();
    }
    sql += QStringLiteral(" ORDER BY REG_EMPCVE");
    nRecordset rs = kv::sql::abrir(sql, vals, heDonde(QStringLiteral("refill")));
    if (!rs.ok()) return out;
    // One instance serves the whole list, so settings and rest days are read once and not per
    // employee.
    Generadas gen(fecha);
    tCacheUsuarios usuarios;
    usuarios.Leer();
    // Keeps the text of each reason already looked up. If forty rows share reason 4, MotivoHE is
    // called for the first and the other thirty-nine take the stored text.
    QHash<int, QString> motivos;
    for (; !rs.eof(); rs.moveNext()) {
        DiaHE d;
        d.fecha = fecha;
        d.empleado = long(rs.toLong(QStringLiteral("REG_EMPCVE")));
        d.turno = int(rs.toLong(QStringLiteral("REG_TURNO")));
        d.ent1 = int(rs.toLong(QStringLiteral("REG_ENTRADA1")));
        d.sal1 = int(rs.toLong(QStringLiteral("REG_SALIDA1")));
        d.ent2 = int(rs.toLong(QStringLiteral("REG_ENTRADA2")));
        d.sal2 = int(rs.toLong(QStringLiteral("REG_SALIDA2")));
        d.heHoras = rs.toDouble(QStringLiteral("REG_HEHORAS"));
        d.ccto = int(rs.toLong(QStringLiteral("NCCTO")));
        d.depto = int(rs.toLong(QStringLiteral("NDEP")));
        d.ngrupos = rs.text(QStringLiteral("NGRUPOS"));
        d.sup1 = long(rs.toLong(QStringLiteral("NSUP1")));
        d.sup2 = long(rs.toLong(QStringLiteral("NSUP2")));
        d.sup3 = long(rs.toLong(QStringLiteral("NSUP3")));
        d.diasDesc = rs.text(QStringLiteral("NDIASDESC"));
        d.puesto = int(rs.toLong(QStringLiteral("NPUESTO_NO")));
        d.hextrasCfg = int(rs.toLong(QStringLiteral("NHEXTRASCFG")));
        d.hextrasTope = int(rs.toLong(QStringLiteral("NHEXTRASTOPE")));
        double generadas = 0;
        if (!gen.decide(d, sel.grupos, generadas)) continue;
        FilaHE f;
        f.empleado = d.empleado;
        f.nombre = heNombre(rs, QStringLiteral("NNOM"));
        f.turno = RutinasAsistencia::tipoTurno2Str(gen.horario().TipoTurno(d.turno));
        f.generadas = generadas;
        f.horas = d.heHoras;
        f.autorizado = d.heHoras > 0;
        // Nombre is read only after a successful Buscar. When the authorising user isn't found,
        // the name stays empty and doesn't repeat the one from an earlier row.
        if (usuarios.Buscar(long(rs.toLong(QStringLiteral("Reg_HESupCve"))))) f.usuario = usuarios.Nombre;
        f.motivo = int(rs.toLong(QStringLiteral("REG_HEMOTIVO")));
        if (f.motivo > 0) {
            auto it = motivos.find(f.motivo);
            if (it == motivos.end()) it = motivos.insert(f.motivo, RutinasAsistencia::MotivoHE(f.motivo));
            f.motivoTexto = it.value();
        }
        out.append(f);
    }
    if (ok) *ok = true;
    return out;
}

// ---- Guards ----

Guardas Guardas::sesion(int ultimoTipo, int tipoSinPeriodo)
{
    Guardas g;
    tUsuarios& u = Usuario();
    // Right 6 limits the user here instead of granting something. User 1 is exempt even when
    // holding it.
    g.restriccionPasado = u.Permiso(6) && u.USER_ID != 1;
    g.edicion = Insta::swEmpresa;
    // The first payroll type with a current period wins. With ultimoTipo 3 and period numbers 0, 5
    // and 2, the loop stops at type 2 and period 5 is used. If none has a period, the type given
    // by the caller is tried.
    int tipo = tipoSinPeriodo;
    for (int t = 1; t <= ultimoTipo; ++t) {
        if (u.NOMINA_IPNO(t) >= 1) {
            tipo = t;
            break;
        }
    }
    // The fallback type comes from the caller and may lie above the known types, so it is bounded
    // before the lookup. When no period is found both dates stay invalid, and fueraPeriodo then
    // refuses every date outside the exempt editions.
    const int numero = tipo <= tUsuarios::kTiposNomina ? u.NOMINA_IPNO(tipo) : 0;
    tCatPeriodos periodos;
    if (numero > 0 && periodos.Buscar(tipo, numero)) {
        g.periodoIni = periodos.IPFECI();
        g.periodoFin = periodos.IPFECF();
    }
    return g;
}

bool Guardas::fueraPeriodo(const QDate& fecha) const
{
    if (heEdicionSinGuardas(edicion)) return false;
    // An unknown period closes all dates. With a known one both ends belong to it, so its first
    // and last day can be written.
    if (!periodoIni.isValid() || !periodoFin.isValid()) return true;
    return fecha < periodoIni || fecha > periodoFin;
}

// Today isn't a past date; the restriction starts with yesterday.
bool Guardas::pasadaAlGrabar(const QDate& fecha) const
{
    return restriccionPasado && !heEdicionSinGuardas(edicion) && fecha < QDate::currentDate();
}

// Unlike the check on saving, this one makes no exception by edition.
bool Guardas::pasadaAlBorrar(const QDate& fecha) const
{
    return restriccionPasado && fecha < QDate::currentDate();
}

// The session lookup works on a local copy, so the caller's number can't be altered by it. Zero
// and negative numbers count as not blocked, and the saving loops skip them separately.
bool empleadoBloqueado(long empleado)
{
    qint32 e = qint32(empleado);
    return empleado > 0 && Usuario().EmpleadoBloqueado(e);
}

// ---- Writing ----

long insertarDia(const QDate& fecha, long empleado, const QList<QPair<QString, QVariant>>& columnas, bool auditar)
{
    // Creates the day row an employee lacks when hours are authorised. Shift, cost centre and
    // department are copied from the catalogue as they stand now; an employee not found there, or
    // a failed read, gives zeros and the insert still goes ahead.
    nRecordset rs = kv::sql::abrir(QStringLiteral("Select NTURNO, NCCTO, NDEP from [Catalogo Empleados] where NTRAB = ?"),
                                   {qlonglong(empleado)}, heDonde(QStringLiteral("insertarDia")));
    int turno = 0, ccto = 0, depto = 0;
    if (rs.ok() && !rs.eof()) {
        turno = int(rs.toLong(QStringLiteral("NTURNO")));
        ccto = int(rs.toLong(QStringLiteral("NCCTO")));
        depto = int(rs.toLong(QStringLiteral("NDEP")));
    }
    rs = nRecordset(); // read: its statement ends before the insert
    tSqlMake m(&kv::cnn());
    m.Inicializa(QStringLiteral("REGISTRO MOVIMIENTOS"), tSqlMake::Insert);
    m.AddKey(QStringLiteral("REG_FCH"), fecha, true, tSqlMake::Date);
    m.AddKey(QStringLiteral("REG_EMPCVE"), qlonglong(empleado));
    m.Add(QStringLiteral("REG_TURNO"), turno);
    m.Add(QStringLiteral("REG_CCTO"), ccto);
    m.Add(QStringLiteral("REG_DEPTO"), depto);
    // Date-times are marked as such so that their time part is written with the right type; the
    // remaining values leave the choice to tSqlMake.
    for (const auto& [col, val] : columnas)
        m.Add(col, val, true, val.typeId() == QMetaType::QDateTime ? int(tSqlMake::DateTime) : int(tSqlMake::Auto));
    // The new row describes a day without punches, absences or payments: the entry date takes the
    // zero date and the columns below take 0. Only the caller's columns carry real content.
    m.Add(QStringLiteral("REG_FECHAENT"), Sql::zeroDate(), true, tSqlMake::Date);
    for (const char* c : {"REG_ENTRADA1", "REG_SALIDA1", "REG_ENTRADA2", "REG_SALIDA2", "REG_CIMPORTE", "REG_MOTCVE", "REG_COM1",
                          "REG_COM2", "REG_COM3", "Reg_esInc", "Reg_esPer", "Reg_esSan", "Reg_esVac", "Reg_esPar", "Reg_esPEsp",
                          "Reg_Descanso", "Reg_PagVac", "Reg_MinPer", "Reg_IniPer", "Reg_PagarIncapacidad", "Reg_EsFestivo"})
        m.Add(QString::fromLatin1(c), 0);
    // Callers treat a result above zero as a row written. auditar is passed on so that the simple
    // grid can insert with it off.
    return m.Execute(true, auditar);
}

// The date is checked once for the whole batch, and a refused date writes nothing. After that each
// employee has a separate transaction, so one failure doesn't undo the others: with three changes
// and the second employee blocked, the first and third are saved and the result is false. True
// means that no change was refused or failed.
bool grabar(const QDate& fecha, const QList<Cambio>& cambios, const Guardas& g)
{
    if (g.pasadaAlGrabar(fecha)) {
        kv::MsgBox(kMsgPasada, kv::vbExclamation);
        return false;
    }
    if (g.fueraPeriodo(fecha)) {
        kv::MsgBox(kMsgFueraPeriodo, kv::vbExclamation);
        return false;
    }
    const long usuario = Usuario().USER_ID;
    bool todo = true;
    for (const Cambio& c : cambios) {
        if (c.empleado <= 0) continue;
        if (empleadoBloqueado(c.empleado)) {
            kv::MsgBox(kMsgBloqueado, kv::vbExclamation);
            todo = false;
            continue;
        }
        nConnection& cn = kv::cnn();
        // Without a transaction the batch stops here. Employees committed in earlier turns stay
        // saved even though the result is false.
        if (!cn.beginTrans()) return false;
        tSqlMake m(&cn);
        m.Inicializa(QStringLiteral("REGISTRO MOVIMIENTOS"), tSqlMake::Update);
        m.AddKey(QStringLiteral("REG_FCH"), fecha, true, tSqlMake::Date);
        m.AddKey(QStringLiteral("REG_EMPCVE"), qlonglong(c.empleado));
        m.Add(QStringLiteral("REG_HESUPCVE"), qlonglong(usuario));
        m.Add(QStringLiteral("REG_HEHORAS"), c.horas, true, tSqlMake::Double);
        m.Add(QStringLiteral("REG_HEMOTIVO"), c.motivo);
        m.Add(QStringLiteral("REG_MODIFICADO"), QDateTime::currentDateTime(), true, tSqlMake::DateTime);
        m.Add(QStringLiteral("REG_USUARIO"), qlonglong(usuario));
        long n = m.Execute();
        // Zero means that the employee has no row on this date, so one is inserted. A negative
        // result is an error: it skips the insert and ends in the rollback below. The inserted row
        // is stamped with today at midnight, whereas the update stores the current time.
        if (n == 0)
            n = insertarDia(fecha, c.empleado,
                            {{QStringLiteral("REG_HESUPCVE"), qlonglong(usuario)},
                             {QStringLiteral("REG_HEHORAS"), c.horas},
                             {QStringLiteral("REG_HEMOTIVO"), c.motivo},
                             {QStringLiteral("REG_MODIFICADO"), QDateTime(QDate::currentDate(), QTime(0, 0))},
                             {QStringLiteral("REG_USUARIO"), qlonglong(usuario)}});
        tBitacora bit;
        // The log entry is attempted only once the hours are written, and the commit needs both.
        // If the log fails, the hours are rolled back, so no authorisation is kept without its
        // entry.
        if (n > 0 && bit.Grabar(usuario, 11, 0, 0, 0, c.empleado, 0, fecha)) {
            cn.commitTrans();
        } else {
            cn.rollbackTrans();
            todo = false;
        }
    }
    return todo;
}

// Clears the hours but keeps the day row, since it also holds the punches and the shift. The
// reason is left as it was, and the authorising user becomes the one who clears. The period isn't
// consulted here.
bool borrarRegistros(const QDate& fecha, long empleado, const Guardas& g)
{
    if (g.pasadaAlBorrar(fecha)) {
        kv::MsgBox(kMsgPasada, kv::vbExclamation);
        return false;
    }
    if (empleadoBloqueado(empleado)) {
        kv::MsgBox(kMsgBloqueado, kv::vbExclamation);
        return false;
    }
    tSqlMake m(&kv::cnn());
    m.Inicializa(QStringLiteral("REGISTRO MOVIMIENTOS"), tSqlMake::Update);
    m.AddKey(QStringLiteral("REG_FCH"), fecha, true, tSqlMake::Date);
    m.AddKey(QStringLiteral("REG_EMPCVE"), qlonglong(empleado));
    m.Add(QStringLiteral("REG_HEHORAS"), 0.0, true, tSqlMake::Double);
    m.Add(QStringLiteral("REG_HESUPCVE"), qlonglong(Usuario().USER_ID));
    m.Add(QStringLiteral("REG_MODIFICADO"), QDateTime::currentDateTime(), true, tSqlMake::DateTime);
    // Zero rows counts as success because a date without a row has no hours to clear. Only a
    // negative result is a failure.
    return m.Execute() >= 0;
}

// ---- The simple grid ----

bool visibleSimple(long ccto, long depto, long sup1, long sup2, long sup3)
{
    if (ConfigEmpresa().TIPOPERMISOS != 0) return RutinasAsistencia::ValidaPermisosPorUsuario(sup1, sup2, sup3);
    return RutinasAsistencia::ValidaCCTOPorUsuario(ccto, depto);
}

QList<FilaHE> refillSimple(const QDate& fecha, bool* ok)
{
    // As in refill, ok tells a failed query from an empty date. Only stored hours above zero are
    // read and the engine isn't called, so generadas and turno keep their defaults. The left join
    // keeps rows whose employee is no longer in the catalogue, which the inner join of refill
    // drops; they still have to pass visibleSimple.
    if (ok) *ok = false;
    QList<FilaHE> out;
    nRecordset rs = kv::sql::abrir(
        QStringLiteral("SELECT RM.REG_FCH, RM.REG_HEHORAS, RM.REG_HEMOTIVO, RM.REG_EMPCVE, CE.NNOM, CE.NCCTO, CE.NDEP, RM.Reg_HESupCve, "
                       "CE.NSUP1, CE.NSUP2, CE.NSUP3 FROM [REGISTRO MOVIMIENTOS] AS RM LEFT JOIN [Catalogo Empleados] AS CE ON "
                       "RM.REG_EMPCVE = CE.NTRAB WHERE RM.REG_FCH = ? AND Reg_HEHoras > 0 ORDER BY REG_EMPCVE"),
        {fecha}, {QStringLiteral("PRO_AUTHORAS"), QStringLiteral("Refill")});
    if (!rs.ok()) return out;
    tCacheUsuarios usuarios;
    usuarios.Leer();
    for (; !rs.eof(); rs.moveNext()) {
        if (!visibleSimple(rs.toLong(QStringLiteral("NCCTO")), rs.toLong(QStringLiteral("NDEP")), rs.toLong(QStringLiteral("NSUP1")),
                           rs.toLong(QStringLiteral("NSUP2")), rs.toLong(QStringLiteral("NSUP3"))))
            continue;
        FilaHE f;
        f.empleado = long(rs.toLong(QStringLiteral("REG_EMPCVE")));
        f.nombre = heNombre(rs, QStringLiteral("NNOM"));
        f.horas = rs.toDouble(QStringLiteral("REG_HEHORAS"));
        f.autorizado = true;
        if (usuarios.Buscar(long(rs.toLong(QStringLiteral("Reg_HESupCve"))))) f.usuario = usuarios.Nombre;
        f.motivo = int(rs.toLong(QStringLiteral("REG_HEMOTIVO")));
        if (f.motivo > 0) f.motivoTexto = RutinasAsistencia::MotivoHE(f.motivo);
        out.append(f);
    }
    if (ok) *ok = true;
    return out;
}

bool grabarSimple(const QDate& fecha, const QList<Cambio>& cambios, const Guardas& guardas)
{
    // Works on a copy with edition 0, which turns off the exemption of heEdicionSinGuardas. In
    // edition 12 a date outside the period passes grabar but is refused here, and the caller's
    // guards stay unchanged.
    Guardas g = guardas;
    g.edicion = 0;
    if (g.pasadaAlGrabar(fecha)) {
        kv::MsgBox(kMsgPasada, kv::vbExclamation);
        return false;
    }
    if (g.fueraPeriodo(fecha)) {
        kv::MsgBox(QStringLiteral("No pueden registrar movimientos que están fuera período actual. Por favor verifique."), kv::vbExclamation);
        return false;
    }
    const long usuario = Usuario().USER_ID;
    bool todo = true;
    for (const Cambio& c : cambios) {
        if (c.empleado <= 0) continue;
        if (empleadoBloqueado(c.empleado)) {
            kv::MsgBox(kMsgBloqueado, kv::vbExclamation);
            todo = false;
            continue;
        }
        // Each employee is written without an explicit transaction or process log, so this path
        // doesn't have the all-or-nothing step of grabar.
        tSqlMake m(&kv::cnn());
        m.Inicializa(QStringLiteral("REGISTRO MOVIMIENTOS"), tSqlMake::Update);
        m.AddKey(QStringLiteral("REG_FCH"), fecha, true, tSqlMake::Date);
        m.AddKey(QStringLiteral("REG_EMPCVE"), qlonglong(c.empleado));
        m.Add(QStringLiteral("REG_HESUPCVE"), qlonglong(usuario));
        m.Add(QStringLiteral("REG_HEHORAS"), c.horas, true, tSqlMake::Double);
        m.Add(QStringLiteral("REG_HEMOTIVO"), c.motivo);
        long n = m.Execute();
        // An inserted row takes the zero date as its modification time and 0 as its user, and the
        // insert isn't audited. The authorising user is still recorded in REG_HESUPCVE.
        if (n == 0)
            n = insertarDia(fecha, c.empleado,
                            {{QStringLiteral("REG_HESUPCVE"), qlonglong(usuario)},
                             {QStringLiteral("REG_HEHORAS"), c.horas},
                             {QStringLiteral("REG_HEMOTIVO"), c.motivo},
                             {QStringLiteral("REG_MODIFICADO"), QDateTime(Sql::zeroDate(), QTime(0, 0))},
                             {QStringLiteral("REG_USUARIO"), 0}},
                            false);
        if (n <= 0) todo = false;
    }
    return todo;
}

bool ReporteSimple(const QDate& fecha)
{
    nRecordset rs = kv::sql::abrir(
        QStringLiteral("SELECT RM.REG_FCH AS TEFECHA, RM.REG_HEHORAS, RM.REG_HEMOTIVO, RM.REG_EMPCVE, CE.NNOM, RM.Reg_HESupCve, "
                       "CE.NCCTO, CE.NDEP, CE.NSUP1, CE.NSUP2, CE.NSUP3 FROM [REGISTRO MOVIMIENTOS] AS RM LEFT JOIN "
                       "[CATALOGO EMPLEADOS] AS CE ON RM.REG_EMPCVE = CE.NTRAB WHERE REG_FCH = ? AND REG_HEHORAS > 0 "
                       "order by REG_FCH ASC, RM.REG_EMPCVE"),
        {fecha}, {QStringLiteral("PRO_AUTHORAS"), QStringLiteral("Reporte")});
    // False means only that the query failed. A date with no visible row still prints a report
    // with its heading and returns true.
    if (!rs.ok()) return false;
    tCacheUsuarios usuarios;
    usuarios.Leer();
    sPrinter p;
    p.IniciaReporte();
    p.AgregaEncabezado(QStringLiteral("   Fecha          Clave   Nombre                                         H.Extras     Autorizó       Motivo"));
    p.Titulo(QStringLiteral("Reporte de horas extras autorizadas por empleado "));
    // The mask has six fields, filled in order by the six values of each row: date, employee,
    // name, hours, authorising user and reason. A change to the fields must be matched in that
    // value list and in the column heading. Reporte uses the same layout.
    const QString formato = QStringLiteral(
        "\\          \\   ########   \\                                          \\    ####.00     \\           \\  \\                    \\");
    for (; !rs.eof(); rs.moveNext()) {
        if (!visibleSimple(rs.toLong(QStringLiteral("NCCTO")), rs.toLong(QStringLiteral("NDEP")), rs.toLong(QStringLiteral("NSUP1")),
                           rs.toLong(QStringLiteral("NSUP2")), rs.toLong(QStringLiteral("NSUP3"))))
            continue;
        const QString autorizo = usuarios.Buscar(long(rs.toLong(QStringLiteral("Reg_HESupCve")))) ? usuarios.Nombre : QString();
        p.ImprimeFormato(formato, QVariantList{RutinasAsistencia::Date2Str(nConnection::toDateTime(rs.value(QStringLiteral("TEFECHA"))).date(), 0),
                                               qlonglong(rs.toLong(QStringLiteral("REG_EMPCVE"))), heNombre(rs, QStringLiteral("NNOM")),
                                               rs.toDouble(QStringLiteral("REG_HEHORAS")), autorizo,
                                               RutinasAsistencia::MotivoHE(int(rs.toLong(QStringLiteral("REG_HEMOTIVO"))))});
    }
    p.TerminaReporte();
    return true;
}

// ---- Mass capture ----

QList<RolMasiva::Empleado> listaMasiva(RolMasiva::Filtros& f, bool* ok)
{
    // Narrows the list of RolMasiva by two further rules: employees in the group without overtime
    // are dropped, and so are those outside the user's cost centres. ok is handed to FillGrid and
    // isn't changed afterwards.
    const int sinHex = int(RutinasAsistencia::dval(RutinasAsistencia::RegisterGet(QStringLiteral("GRUPOSINHEX"))));
    QList<RolMasiva::Empleado> out;
    for (const RolMasiva::Empleado& e : RolMasiva::FillGrid(f, kv::FiltroEmpleados::Derechos::sesion(), ok)) {
        if (excluidoPorGrupo(sinHex, e.grupos)) continue;
        if (!RutinasAsistencia::ValidaCCTOPorUsuario(e.ccto, e.dep)) continue;
        out.append(e);
    }
    return out;
}

// Counts the employees a mass save can reach, before anything is written, and collects the reasons
// for refusals when causas isn't null. It applies the same guards as ProcesaHoras, in the same
// order.
long EmpleadosMasivo(const QList<RolMasiva::Empleado>& empleados, const QDate& ini, const QDate& fin, const Guardas& g,
                     QStringList* causas)
{
    // The guards of a date are the same for every employee: one free date lets each write.
    bool libre = false, pasada = false, fuera = false;
    // Stops at the first free date. In a range of three days with the first two past and the third
    // open, the loop ends on the third and the two past days aren't reported. An invalid start
    // ends it at once.
    for (QDate d = ini; d.isValid() && d <= fin && !libre; d = d.addDays(1)) {
        // The period is tested only for dates that aren't past, so each date adds one cause at
        // most.
        const bool p = g.pasadaAlGrabar(d), f = !p && g.fueraPeriodo(d);
        pasada = pasada || p;
        fuera = fuera || f;
        libre = !p && !f;
    }
    if (!libre) {
        if (causas) {
            // A reversed range never enters the loop, so neither flag is set and this is the only
            // cause reported.
            if (ini.isValid() && fin.isValid() && ini > fin) *causas << QStringLiteral("La fecha inicial no puede ser mayor a la fecha final.");
            if (pasada) *causas << kMsgPasada;
            if (fuera) *causas << kMsgFueraPeriodo;
        }
        return 0;
    }
    long n = 0;
    bool bloqueado = false;
    for (const RolMasiva::Empleado& e : empleados) {
        if (e.ntrab <= 0) continue;
        if (empleadoBloqueado(e.ntrab)) bloqueado = true;
        else ++n;
    }
    // Added even when other employees can be written, so a positive count may come with a cause.
    if (causas && bloqueado) *causas << kMsgBloqueado;
    return n;
}

// Writes the same hours and reason for each employee on each permitted date of the range. All the
// dates of one employee share a transaction. An error undoes that employee, stops the run and
// returns with ok false, while employees committed before stay saved and counted in the result.
ResultadoMasivo ProcesaHoras(const QList<RolMasiva::Empleado>& empleados, const QDate& ini, const QDate& fin, double horas,
                             int motivo, const Guardas& g)
{
    ResultadoMasivo r;
    nConnection& cn = kv::cnn();
    const qlonglong usuario = Usuario().USER_ID;
    const QString upd = QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET Reg_HEHoras = ?, Reg_HEMotivo = ?, Reg_HESupCve = ?, "
                                       "Reg_Modificado = ? WHERE REG_FCH = ? AND REG_EMPCVE = ?");
    // The ten markers must match the order of the values bound below; the remaining columns are
    // literal zeros. Adding a column means changing the name list, the VALUES list and, for a
    // marker, the bound values.
    const QString ins = QStringLiteral(
        "INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, Reg_HEHoras, Reg_HEMotivo, Reg_HESupCve, Reg_Modificado, REG_USUARIO, "
        "REG_TURNO, REG_CCTO, REG_DEPTO, REG_MOTCVE, REG_FECHAENT, REG_ENTRADA1, REG_SALIDA1, REG_ENTRADA2, REG_SALIDA2, REG_CIMPORTE, "
        "REG_COM1, REG_COM2, REG_COM3, Reg_esInc, Reg_esPer, Reg_esSan, Reg_esVac, Reg_esPar, Reg_esPEsp, Reg_Descanso, Reg_PagVac, "
        "Reg_MinPer, Reg_IniPer, Reg_PagarIncapacidad, Reg_EsFestivo) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, 0, ?, 0, 0, 0, 0, 0, 0, 0, "
        "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)");
    const QDateTime cero(Sql::zeroDate(), QTime(0, 0));
    for (const RolMasiva::Empleado& e : empleados) {
        if (e.ntrab <= 0) continue;
        // Both ends count: from the 1st to the 5th daysTo gives 4, plus one makes 5 dates. A
        // blocked employee adds them all to bloqueados, so that counter is in employee-days, like
        // pasadas and fueraPeriodo, not in persons.
        const long dias = ini <= fin ? long(ini.daysTo(fin)) + 1 : 0;
        if (empleadoBloqueado(e.ntrab)) {
            r.bloqueados += dias;
            continue;
        }
        if (!cn.beginTrans()) {
            r.ok = false;
            return r;
        }
        // Written dates are counted apart and reach the result only after the commit, so a
        // rolled-back employee adds nothing to r.escritos. Skipped dates go straight to the result
        // and remain there.
        long escritos = 0;
        bool fallo = false;
        for (QDate d = ini; d <= fin && !fallo; d = d.addDays(1)) {
            // A refused date is skipped and counted under one cause, the past before the period,
            // and the employee's other dates continue.
            if (g.pasadaAlGrabar(d)) {
                ++r.pasadas;
                continue;
            }
            if (g.fueraPeriodo(d)) {
                ++r.fueraPeriodo;
                continue;
            }
            const QDateTime ahora = QDateTime::currentDateTime();
            long n = kv::sql::ejecutar(cn, upd, {horas, motivo, usuario, ahora, d, qlonglong(e.ntrab)}, heDonde(QStringLiteral("ProcesaHoras")));
            // The inserted row takes shift, cost centre and department from the employee given by
            // the caller, without reading the catalogue as insertarDia does. Its modification time
            // is the zero date, while an updated row gets the current time.
            if (n == 0)
                n = kv::sql::ejecutar(cn, ins, {d, qlonglong(e.ntrab), horas, motivo, usuario, cero, e.turno, e.ccto, e.dep, cero},
                                      heDonde(QStringLiteral("ProcesaHoras")));
            if (n < 0) fallo = true;
            else ++escritos;
        }
        if (fallo) {
            cn.rollbackTrans();
            r.ok = false;
            return r;
        }
        cn.commitTrans();
        r.escritos += escritos;
        // An employee whose dates were all skipped commits an empty transaction and isn't counted.
        if (escritos > 0) ++r.empleados;
    }
    return r;
}

// ---- Navigation ----

namespace {

// Turns the first value of a query into a date. No value and a NULL both give an invalid date,
// which is how the navigation functions say that there is nothing to go to.
QDate heFecha(const QString& sql, const QVariantList& vals, const QString& rutina)
{
    const QVariant v = kv::sql::escalar(sql, vals, heDonde(rutina));
    if (!v.isValid() || v.isNull()) return QDate();
    return nConnection::toDateTime(v).date();
}

} // namespace

// The comparison is strict, so the starting date is never returned. Only dates with authorised
// hours count; other day rows are passed over.
QDate siguiente(const QDate& desde)
{
    return heFecha(QStringLiteral("SELECT REG_FCH AS FECHA FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH > ? AND Reg_HEHoras > 0 "
                                  "ORDER BY REG_FCH ASC LIMIT 1"),
                   {desde}, QStringLiteral("nBarra1_Siguiente"));
}

// Mirror of siguiente: descending order makes the first row the nearest earlier date.
QDate anterior(const QDate& desde)
{
    return heFecha(QStringLiteral("SELECT REG_FCH AS FECHA FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH < ? AND Reg_HEHoras > 0 "
                                  "ORDER BY REG_FCH DESC LIMIT 1"),
                   {desde}, QStringLiteral("nBarra1_Anterior"));
}

QDate primero()
{
    return heFecha(QStringLiteral("Select REG_FCH as Fecha From [REGISTRO MOVIMIENTOS] WHERE Reg_HEHoras > 0 ORDER BY REG_FCH ASC LIMIT 1"),
                   {}, QStringLiteral("nBarra1_Primero"));
}

// Max over no matching rows still returns one row, holding NULL, which heFecha turns into an
// invalid date.
QDate ultimo()
{
    return heFecha(QStringLiteral("Select Max(REG_FCH) as Fecha From [REGISTRO MOVIMIENTOS] WHERE Reg_HEHoras > 0"), {},
                   QStringLiteral("nBarra1_Ultimo"));
}

// Proposes the day after the latest row in the table, whether or not that row has overtime. If the
// last row is of 14 March the result is 15 March; an empty table gives today.
QDate alta()
{
    const QDate d = heFecha(QStringLiteral("SELECT Reg_Fch AS FECHA FROM [REGISTRO MOVIMIENTOS] ORDER BY Reg_Fch DESC LIMIT 1"), {},
                            QStringLiteral("nBarra1_Alta"));
    return d.isValid() ? d.addDays(1) : QDate::currentDate();
}

// The query can only return the date asked for, so a valid result is itself the answer.
bool tieneAutorizadas(const QDate& fecha)
{
    return heFecha(QStringLiteral("SELECT REG_FCH AS TEFECHA FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH = ? AND Reg_HEHoras > 0 "
                                  "ORDER BY REG_FCH ASC LIMIT 1"),
                   {fecha}, QStringLiteral("ntxtFecha_Validar"))
        .isValid();
}

// ---- Printing ----

bool Reporte(const QDate& fecha)
{
    nRecordset rs = kv::sql::abrir(
        QStringLiteral("SELECT RM.REG_FCH AS TEFECHA, RM.REG_HEHORAS, RM.REG_HEMOTIVO, RM.REG_EMPCVE, CE.NNOM, RM.Reg_HESupCve, "
                       "CE.NCCTO, CE.NDEP FROM [REGISTRO MOVIMIENTOS] AS RM LEFT JOIN [CATALOGO EMPLEADOS] AS CE ON "
                       "RM.REG_EMPCVE = CE.NTRAB WHERE REG_FCH = ? AND REG_HEHORAS > 0 order by RM.REG_EMPCVE"),
        {fecha}, heDonde(QStringLiteral("Reporte")));
    if (!rs.ok()) return false;
    tCacheUsuarios usuarios;
    usuarios.Leer();
    sPrinter p;
    p.IniciaReporte();
    p.AgregaEncabezado(QStringLiteral("   Fecha          Clave   Nombre                                         H.Extras     Autorizó       Motivo"));
    p.Titulo(QStringLiteral("Reporte de horas extras autorizadas por empleado "));
    const QString formato = QStringLiteral(
        "\\          \\   ########   \\                                          \\    ####.00     \\           \\  \\                    \\");
    for (; !rs.eof(); rs.moveNext()) {
        // Visibility goes by cost centre and department alone here, whatever the company's
        // permission type, whereas ReporteSimple follows that type. The query leaves the
        // supervisor fields out for the same reason.
        if (!RutinasAsistencia::ValidaCCTOPorUsuario(rs.toLong(QStringLiteral("NCCTO")), rs.toLong(QStringLiteral("NDEP")))) continue;
        const QString autorizo = usuarios.Buscar(long(rs.toLong(QStringLiteral("Reg_HESupCve")))) ? usuarios.Nombre : QString();
        p.ImprimeFormato(formato, QVariantList{RutinasAsistencia::Date2Str(nConnection::toDateTime(rs.value(QStringLiteral("TEFECHA"))).date(), 0),
                                               qlonglong(rs.toLong(QStringLiteral("REG_EMPCVE"))), heNombre(rs, QStringLiteral("NNOM")),
                                               rs.toDouble(QStringLiteral("REG_HEHORAS")), autorizo,
                                               RutinasAsistencia::MotivoHE(int(rs.toLong(QStringLiteral("REG_HEMOTIVO"))))});
    }
    p.TerminaReporte();
    return true;
}

} // namespace HorasExtrasFecha
