// Editing a day of the punch editor: the checks of the typed fields, writing an edit back into
// its row, clearing a day, saving the marked rows and the justified-lateness mark.
#include "attendance/EditorChecadas.h"
#include "core/Registro.h"

#include "core/Db.h"
#include "core/Insta.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/cAuditoria.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/cParametrosMotor.h"
#include "engine/clsChecadas.h"

using namespace RutinasAsistencia;

namespace editorchked {
// Takes typed values from their checks to the database. The valida functions work on the values
// being typed and may change the shift passed in, but leave the row alone; aplicaEdicion() then
// copies the values into m_dias, flags each differing cell in mod and sets cMarca. GrabaChecada()
// runs grabaFila() in one transaction for each marked row, where the flags decide which columns
// are updated and which log rows are added, and then clears flags and mark. borraDia() goes the
// same way with mark E and saves at once. toggleJustificado() stands apart and writes its own
// table immediately.
const QString kModEdicion = QStringLiteral("PRO_CHKMANUAL");

// Trimmed and in upper case, so the comparisons here can test for plain C (cost centre), E
// (employee) or P (position). With another value no shift is looked up.
QString modoTurno()
{
    return cParametrosMotor::actuales().TURNO_POR.trimmed().toUpper();
}

// HHMM number of a punch cell ("0815" -> 815; blank -> -1).
int hhmmDe(const QVariant& v)
{
    const QString t = v.toString().trimmed();
    // The -1 keeps a blank cell apart from a punch at 0000, which is 0. Text that is not a number
    // also comes out as 0.
    if (t.isEmpty()) return -1;
    return t.toInt();
}

// The stored form of a typed punch cell: status digit 2 marks it entered by hand.
int guardado(const QVariant& v)
{
    const int h = hhmmDe(v);
    // "0815" becomes 8152 and a blank cell 0. A punch at 0000 becomes 2, so it still differs from
    // no punch.
    return h < 0 ? 0 : h * 10 + 2;
}

// A missing hour (-1) counts as 00:00 of the day.
QDateTime momento(const QDate& d, int hhmm)
{
    return QDateTime(d, Int2Time(hhmm < 0 ? 0 : hhmm));
}

// A free moment for a punch-log row of the employee and type at or after t: two saves within
// one second must not meet on the log's key.
QDateTime momentoLibre(long emp, int tipo, QDateTime t)
{
    // With rows of this type at 10:00:00 and 10:00:01, a save at 10:00:00 gets 10:00:02. The type
    // is part of the count, so changes to different slots may share a second. After 100 taken
    // seconds the next one is returned without being looked up.
    for (int i = 0; i < 100; ++i, t = t.addSecs(1)) {
        const QVariant n = kv::sql::escalar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_EmpCve = ? AND "
                                                           "Aud_Fecha = ") + Sql::sqlDateTime(t) + QStringLiteral(" AND Aud_TipoMov = ?"),
                                            {qlonglong(emp), tipo}, {kModEdicion, QStringLiteral("GrabaChecada")}, 0);
        if (n.toLongLong() == 0) return t;
    }
    return t;
}
} // namespace editorchked

using namespace editorchked;

// The caller must read encontrado along with the result: a cost centre or position can be found
// and still have shift 0, while a failed search gives 0 with encontrado false. Mode E counts as
// found whatever the employee's shift is.
int EditorChecadas::turnoPorConfig(const QDate& d, int hhmm, int ccto, int depto, bool& encontrado)
{
    encontrado = false;
    const QString modo = modoTurno();
    const QDateTime t = momento(d, hhmm);
    if (modo == QLatin1String("C")) {
        if (m_cctos->Buscar(ccto, depto, t)) {
            encontrado = true;
            return m_cctos->IDTURNO;
        }
    } else if (modo == QLatin1String("E")) {
        encontrado = true;
        return m_emp.turno;
    } else if (modo == QLatin1String("P")) {
        if (m_puestos->Buscar(m_emp.puesto, t)) {
            encontrado = true;
            return m_puestos->m_IDTURNO;
        }
    }
    return 0;
}

// The row's own shift comes first, then the one the setting implies for the row's account and
// first entry. An employee with a fixed shift (turnoEmpleado) overrides both, so that test has to
// stay last.
int EditorChecadas::turnoDeFila(int row)
{
    const Dia& d = dia(row);
    int S = d[cTurno].toInt();
    int cc = m_emp.ccto, dp = m_emp.depto;
    // The account is split by the company's format, not at fixed positions.
    const QString cta = d.texto(cCuenta).trimmed();
    if (!cta.isEmpty()) {
        cc = GetCuenta(cta, 1).toInt();
        dp = GetCuenta(cta, 2).toInt();
    }
    if (S == 0) {
        bool hay = false;
        // A blank first entry is -1 and is raised to 0, so the shift is looked up as of 00:00.
        S = turnoPorConfig(d.fecha(), std::max(hhmmDe(d[cEnt1]), 0), cc, dp, hay);
    }
    if (m_emp.turnoEmpleado) S = m_emp.turno;
    return S;
}

bool EditorChecadas::horarioCorrido(int row)
{
    return m_horario->esHorarioCorrido(turnoDeFila(row), dia(row).fecha().dayOfWeek());
}

// The row must exist, as it is indexed directly. Only an empty result means accepted.
QString EditorChecadas::validaFecha(int row, const QDate& d) const
{
    if (d < m_ini || d > m_fin)
        return QStringLiteral("No puede registrar movimientos que están fuera del período actual. Por favor verifique.");
    const QDate actual = m_dias[size_t(row - 1)].fecha();
    // A row that has its date cannot move to another one. The single space is a refusal without a
    // text to show: it is not empty, so the date does not count as fine.
    if (actual.isValid()) return actual == d ? QString() : QStringLiteral(" ");
    for (const Dia& x : m_dias)
        if (x.fecha() == d) return QStringLiteral("No puede capturar dos veces la misma fecha.");
    return QString();
}

// An hour of 0 means an empty field and returns before shift, lateness or account are touched.
// Otherwise the shift is settled first, because the lateness preview is measured against it.
bool EditorChecadas::validaEntrada(int row, const QDate& d, int hhmm, int sal1, int ent2, int& F, int& retardo, QString& cta)
{
    if (hhmm <= 0) return false;
    const int antes = F;
    const QString modo = modoTurno();
    const QDateTime t = momento(d, hhmm);
    if (modo == QLatin1String("C")) {
        if (m_cctos->Buscar(m_emp.ccto, m_emp.depto, t) && m_cctos->IDTURNO != F && !m_emp.turnoEmpleado) F = m_cctos->IDTURNO;
    } else if (modo == QLatin1String("E")) {
        // The mask has one letter per shift number, with S at position k - 1 for each shift the
        // employee may work. Shifts 3 and 12 set positions 2 and 11; 0 or a number above 999 is
        // left out, which also keeps the index in range.
        QString mascara(999, QLatin1Char('N'));
        for (int k : {m_emp.turno, m_emp.turno2, m_emp.turno3})
            if (k > 0 && k <= 999) mascara[k - 1] = QLatin1Char('S');
        // The shift search is prepared once, on the first entry checked in mode E, and kept for
        // the following ones.
        if (!m_checadas) {
            m_checadas = std::make_unique<clsChecadas>();
            m_checadas->InicializaReproceso();
        }
        // Starts as the employee's main shift, which stands if the search leaves it unchanged.
        int hallado = m_emp.turno;
        m_checadas->BuscarTurno(true, t, mascara, hallado);
        const int programado = row >= 1 && row <= filas() ? dia(row)[cTurnoP].toInt() : 0;
        // With TURNOENDESC on, a programmed shift outranks the search, but only fills a blank
        // field: with 5 programmed and 7 found, a typed 3 stays 3 and a 0 becomes 5.
        if (cParametrosMotor::actuales().TURNOENDESC && programado > 0) {
            if (F == 0) F = programado;
        } else if (hallado != F) {
            F = hallado;
        }
    } else if (modo == QLatin1String("P")) {
        if (m_puestos->Buscar(m_emp.puesto, t) && m_puestos->m_IDTURNO != F) F = m_puestos->m_IDTURNO;
    }
    // The fixed shift is applied after the mode's own choice so that it wins in every mode.
    if (m_emp.turnoEmpleado && m_emp.turno != F) F = m_emp.turno;

    // Lateness preview: no permit or justification look-up (employee 0, no date).
    int base = 0, tarde = 0, porDia = 0, tol2 = 0, temprano = 0;
    bool doble = false;
    QString tipos[2];
    const bool esTarde = m_horario->ValidaRetardo(hhmm, std::max(ent2, 0), d.dayOfWeek(), F, base, std::max(sal1, 0), 0, false, tarde, m_emp.permiso, 0, QDate(), doble,
                                                   porDia, tipos, tol2, 0, temprano, false);
    retardo = esTarde ? tarde : 0;
    if (cta.trimmed().isEmpty()) cta = cuentaEmpleado();
    // Compares with the shift received, so a change that a later step took back is not reported.
    return F != antes;
}

// Applies only when the shift has both a meal time and an optional shift, and both punches are
// present. With a 30 minute meal, 1300 to 1345 is 45 minutes and switches; exactly 30 does not.
// Past midnight, 2345 to 0030 gives -1395, and adding 1440 makes 45.
bool EditorChecadas::validaRegresoComida(int sal1, int ent2, int& F)
{
    const int comida = m_horario->ComidaMinutos(F);
    const int opcional = m_horario->TurnoOpcional(F);
    if (comida < 1 || opcional < 1 || sal1 <= 0 || ent2 <= 0) return false;
    int m = (Int2Seg(ent2, 0) - Int2Seg(sal1, 0)) / 60;
    if (m < 0) m += 1440;
    if (m <= comida) return false;
    F = opcional;
    return true;
}

double EditorChecadas::validaSalida(int, const QDate& d, int ent1, int sal1, int ent2, int sal2, int& F)
{
    // Same stored form as guardado() gives, except that here 0 means no punch and stays 0.
    const auto st = [](int h) { return h > 0 ? h * 10 + 2 : 0; };
    const int w = d.dayOfWeek();
    int S = F;
    // A night exit is one from 2330 on, or one earlier than the entry: in at 2200 and out at 600
    // ended on the next day.
    const bool noche = sal2 >= 2330 || (ent1 > 0 && sal2 < ent1);
    if (cParametrosMotor::actuales().swEmpresa == Insta::kEdicion31) {
        if (!m_emp.turnoEmpleado && S != 32 && noche) {
            S = 32;
            F = 32;
        } else {
            bool hay = false;
            const int k = turnoPorConfig(d, ent1, m_emp.ccto, m_emp.depto, hay);
            // In cost-centre mode a fixed shift is not replaced by the centre's; the next line
            // then brings back the fixed shift in any mode.
            if (hay && k != F && !(modoTurno() == QLatin1String("C") && m_emp.turnoEmpleado)) F = k;
            if (m_emp.turnoEmpleado && F != m_emp.turno) F = m_emp.turno;
        }
    }
    // Without a shift there is nothing to measure overtime against.
    if (S < 1) return 0;
    const double horas =
        m_horario->getHorasXDia(S, w, -1, st(ent1), st(sal1), st(ent2), st(sal2), 0, false, false, m_horario->ComidaMinutos(S));
    (void)horas;
    return extrasMostradas(m_horario->CalculaHorasExtras(S, w, st(ent1), st(sal1), st(ent2), st(sal2), true, d, m_emp.extrasCfg,
                                                         m_emp.extrasTope, nullptr, 0, false));
}

// Works in two passes: the cells are compared while they still hold the old values, and only then
// overwritten. Flags are added and not cleared here, so two edits before a save keep the changes
// of both.
bool EditorChecadas::aplicaEdicion(int row, const std::array<QVariant, 16>& valores)
{
    Dia& d = dia(row);
    bool cambio = false;
    for (int k = 1; k <= 16; ++k) {
        // valores[0] belongs to column 2 and valores[15] to column 17.
        const int col = k + 1;
        const QVariant& nuevo = valores[size_t(k - 1)];
        bool distinto;
        // Counts and hours compare as numbers: the empty cell of a day without a row is the 0
        // its box shows, not a change.
        if (col == cExtras || col == cDes || col == cCom || col == cCen || col == cRetardo || col == cTiempoPer || col == cTurno)
            distinto = FNredo2(nuevo.toDouble()) != FNredo2(d[col].toDouble());
        else distinto = nuevo.toString().trimmed() != d[col].toString().trimmed();
        if (distinto) {
            d.mod[size_t(col)] = true;
            cambio = true;
        }
    }
    // A row already waiting to be saved is written and marked again even if nothing differs now.
    // This also turns a pending E mark into 1.
    if (!cambio && d.texto(cMarca).trimmed().isEmpty()) return false;
    for (int k = 1; k <= 16; ++k) d[k + 1] = valores[size_t(k - 1)];
    // Has to follow the copy above, which also fills column 17 (cM).
    d[cM] = QStringLiteral("M");
    d[cMarca] = QStringLiteral("1");
    d[cUsuario] = Usuario().USER_NAME();
    d[cFechaMod] = QDateTime(QDate::currentDate(), QTime(0, 0));
    return true;
}

// Asks for confirmation only after the right and the presence of a punch are checked. Only cells
// that hold something are cleared and flagged, so saving leaves the other columns of an existing
// day alone. If the save fails, the row stays cleared and marked in memory and a later save tries
// it again.
bool EditorChecadas::borraDia(int row)
{
    if (!Usuario().Permiso(3)) return false;
    Dia& d = dia(row);
    bool conChecadas = false;
    for (int c = cEnt1; c <= cSal2; ++c) conChecadas = conChecadas || !d.texto(c).trimmed().isEmpty();
    if (!conChecadas) return false;
    if (kv::MsgBox(QStringLiteral("¿Borrar Registro?"), kv::vbOKCancel | kv::vbQuestion | kv::vbDefaultButton2,
                   QStringLiteral("Borrar"))
        != kv::vbOK)
        return false;
    const auto limpia = [&d](int c, const QVariant& v) {
        d[c] = v;
        d.mod[size_t(c)] = true;
    };
    for (int c = cEnt1; c <= cSal2; ++c)
        if (!d.texto(c).trimmed().isEmpty()) limpia(c, QString());
    // The dinner count stays: it is counted apart from the punches.
    for (int c : {int(cIniPer), int(cDes), int(cCom)})
        if (c == cIniPer ? !d.texto(c).trimmed().isEmpty() : d[c].toInt() > 0) limpia(c, c == cIniPer ? QVariant(QString()) : QVariant(0));
    if (!d.texto(cCuenta).trimmed().isEmpty()) limpia(cCuenta, QString());
    if (d[cExtras].toDouble() > 0) limpia(cExtras, 0);
    if (d[cTurno].toInt() > 0) limpia(cTurno, 0);
    d[cM] = QStringLiteral("M");
    // The mark E makes grabaFila() log one deletion row instead of one row per cleared slot.
    d[cMarca] = QStringLiteral("E");
    d[cUsuario] = Usuario().USER_NAME();
    d[cFechaMod] = QDateTime::currentDateTime();
    // Set without a flag, since lateness is calculated and has no column in the save.
    d[cRetardo] = 0;
    return GrabaChecada(row);
}

// Rows saved before the one that fails stay committed, because each has its own transaction. Rows
// without a mark or a valid date are passed over.
bool EditorChecadas::GrabaChecada(int row)
{
    const int desde = row > 0 ? row : 1;
    const int hasta = row > 0 ? row : filas();
    for (int i = desde; i <= hasta && i <= filas(); ++i) {
        const Dia& d = dia(i);
        if (d.texto(cMarca).trimmed().isEmpty() || !d.fecha().isValid()) continue;
        QString mensaje;
        // Repeats only while the user chooses to retry a failed statement. A text in mensaje is a
        // refusal by a rule, which a retry would not change, and an empty fallo means there is no
        // statement error left to report; both end the save.
        for (;;) {
            QString fallo;
            const bool ok = kv::inTransaction(kv::cnn(), [&] { return grabaFila(i, mensaje, fallo); });
            if (ok) break;
            if (!mensaje.isEmpty()) {
                kv::MsgBox(mensaje, kv::vbExclamation);
                return false;
            }
            // A statement failure: the day and its log rows were rolled back together.
            if (fallo.isEmpty() || ManejaError(kModEdicion, QStringLiteral("GrabaChecada"), fallo, true) != kv::vbRetry) return false;
        }
        Dia& g = dia(i);
        // Done only once the transaction has succeeded. Flags left standing would make the next
        // save of this row write and log the same changes again.
        for (int c = cFecha; c <= cM; ++c) g.mod[size_t(c)] = false;
        g[cMarca] = QString();
    }
    return true;
}

// Tries an update first and inserts the day when no row was there, then writes the punch log. It
// must run inside the caller's transaction, since returning false relies on the rollback to undo
// earlier statements. mensaje carries a refusal for the user, fallo a statement error that can be
// retried.
bool EditorChecadas::grabaFila(int row, QString& mensaje, QString& fallo)
{
    const Dia& d = dia(row);
    const QDate D = d.fecha();
    const QString modo = modoTurno();
    const auto mod = [&d](int c) { return d.mod[size_t(c)]; };
    const int E1 = guardado(d[cEnt1]), S1 = guardado(d[cSal1]), E2 = guardado(d[cEnt2]), S2 = guardado(d[cSal2]);
    const QDateTime ahora = QDateTime::currentDateTime();
    const long usuario = Usuario().USER_ID;
    const QString kMsgCc = QStringLiteral("El centro de costos del empleado no tiene turno asignado. Por favor verfifique menú ") + kv::menu::ruta::CentrosCosto + QStringLiteral(".");
    const QString kMsgPto = QStringLiteral("El puesto del empleado no tiene turno asignado. Por favor verfifique menú ") + kv::menu::ruta::Puestos + QStringLiteral(".");

    tSqlMake m(&kv::cnn());
    m.Inicializa(QStringLiteral("REGISTRO MOVIMIENTOS"), tSqlMake::Update);
    m.AddKey(QStringLiteral("REG_FCH"), D, true, tSqlMake::Date);
    m.AddKey(QStringLiteral("REG_EMPCVE"), qlonglong(m_emp.ntrab));
    int T = d[cTurno].toInt();
    // A blank shift with an entry is worked out and stored even if its cell was not edited. E1 /
    // 10 drops the status digit: 8152 becomes 815.
    if (T == 0 && E1 > 0) {
        const QDateTime t = momento(D, E1 / 10);
        if (modo == QLatin1String("C")) {
            if (m_cctos->Buscar(m_emp.ccto, m_emp.depto, t)) {
                T = m_cctos->IDTURNO;
                // A centre that is found but has no shift stops the save; one that is not found
                // leaves 0 for the steps below.
                if (T == 0) {
                    mensaje = kMsgCc;
                    return false;
                }
            }
        } else if (modo == QLatin1String("P")) {
            if (m_puestos->Buscar(m_emp.puesto, t)) {
                T = m_puestos->m_IDTURNO;
                if (T == 0) {
                    mensaje = kMsgPto;
                    return false;
                }
            }
        } else if (modo == QLatin1String("E")) {
            T = m_emp.turno;
        }
        if (m_emp.turnoEmpleado && T == 0) T = m_emp.turno;
        m.Add(QStringLiteral("REG_TURNO"), T);
    } else if (T != 0 && mod(cTurno)) {
        m.Add(QStringLiteral("REG_TURNO"), T);
    }
    // Only flagged cells go into the update, so the rest of the stored day keeps its values.
    if (mod(cDes)) m.Add(QStringLiteral("REG_COM1"), d[cDes].toInt());
    if (mod(cCom)) m.Add(QStringLiteral("REG_COM2"), d[cCom].toInt());
    if (mod(cCen)) m.Add(QStringLiteral("REG_COM3"), d[cCen].toInt());
    // The work date of the entry: never after the day itself.
    QDate F = DiaDeregistroEntrada(*m_horario, T, momento(D, E1 / 10));
    if (F > D) F = D.addDays(-1);
    if (mod(cEnt1)) {
        m.Add(QStringLiteral("REG_ENTRADA1"), E1);
        m.Add(QStringLiteral("REG_FECHAENT"), F, true, tSqlMake::Date);
    }
    if (mod(cSal1)) m.Add(QStringLiteral("REG_SALIDA1"), S1);
    if (mod(cEnt2)) m.Add(QStringLiteral("REG_ENTRADA2"), E2);
    if (mod(cSal2)) m.Add(QStringLiteral("REG_SALIDA2"), S2);
    if (mod(cCuenta)) {
        const QString cta = d.texto(cCuenta).trimmed();
        m.Add(QStringLiteral("REG_CCTO"), GetCuenta(cta, 1).toInt());
        m.Add(QStringLiteral("REG_DEPTO"), GetCuenta(cta, 2).toInt());
    }
    m.Add(QStringLiteral("REG_MOTCVE"), QVariant(0));
    m.Add(QStringLiteral("REG_MODIFICADO"), ahora, true, tSqlMake::DateTime);
    m.Add(QStringLiteral("REG_USUARIO"), qlonglong(usuario));
    // The modification columns are set on every update, so even a marked row without flagged cells
    // has something to write. A count of 0 then means that the day has no row yet.
    const long n = m.Run();
    if (n < 0) {
        fallo = m.shown();
        return false;
    }
    if (n == 0) {
        // A new day takes shift, cost centre, department and position from the employee record as
        // it is now, not from the copy in m_emp. This also finds out whether the employee has been
        // deleted meanwhile.
        nRecordset rs = kv::cnn().open(QStringLiteral("SELECT NTURNO, NCCTO, NNOM, NDEP, NPUESTO_NO FROM [Catalogo Empleados] WHERE NTRAB = ?"),
                                       {qlonglong(m_emp.ntrab)});
        if (!rs.ok()) {
            fallo = QStringLiteral("SELECT NTURNO FROM [Catalogo Empleados]");
            return false;
        }
        if (rs.eof()) {
            mensaje = QStringLiteral("El empleado no existe o fue borrado de la base de datos.");
            return false;
        }
        const int nturno = int(rs.toLong(QStringLiteral("NTURNO")));
        const int ncc = int(rs.toLong(QStringLiteral("NCCTO"))), ndp = int(rs.toLong(QStringLiteral("NDEP")));
        const int npto = int(rs.toLong(QStringLiteral("NPUESTO_NO")));
        int Ti = d[cTurno].toInt();
        // The choices overrule each other in order: the row's shift, or the employee's if it is
        // blank, then that of the cost centre or position if found, and finally the employee's
        // again when it is fixed. A typed 5 with a centre shift of 8 is stored as 8 in mode C
        // unless the shift is fixed.
        if (Ti == 0) Ti = nturno;
        const QDateTime t = E1 > 0 ? momento(D, E1 / 10) : QDateTime();
        if (modo == QLatin1String("C") && m_cctos->Buscar(ncc, ndp, t)) {
            Ti = m_cctos->IDTURNO;
            if (Ti == 0) {
                mensaje = kMsgCc;
                return false;
            }
        } else if (modo == QLatin1String("P") && m_puestos->Buscar(npto, t)) {
            Ti = m_puestos->m_IDTURNO;
            if (Ti == 0) {
                mensaje = kMsgPto;
                return false;
            }
        }
        if (m_emp.turnoEmpleado) Ti = nturno;
        QDate Fi = DiaDeregistroEntrada(*m_horario, Ti, momento(D, E1 / 10));
        if (Fi > D) Fi = D.addDays(-1);
        tSqlMake ins(&kv::cnn());
        ins.Inicializa(QStringLiteral("REGISTRO MOVIMIENTOS"), tSqlMake::Insert);
        ins.AddKey(QStringLiteral("REG_FCH"), D, true, tSqlMake::Date);
        ins.AddKey(QStringLiteral("REG_EMPCVE"), qlonglong(m_emp.ntrab));
        ins.Add(QStringLiteral("REG_TURNO"), Ti);
        ins.Add(QStringLiteral("REG_CCTO"), ncc);
        ins.Add(QStringLiteral("REG_DEPTO"), ndp);
        ins.Add(QStringLiteral("REG_ENTRADA1"), E1);
        ins.Add(QStringLiteral("REG_SALIDA1"), S1);
        ins.Add(QStringLiteral("REG_ENTRADA2"), E2);
        ins.Add(QStringLiteral("REG_SALIDA2"), S2);
        ins.Add(QStringLiteral("REG_FECHAENT"), Fi, true, tSqlMake::Date);
        ins.Add(QStringLiteral("REG_COM1"), d[cDes].toInt());
        ins.Add(QStringLiteral("REG_COM2"), d[cCom].toInt());
        ins.Add(QStringLiteral("REG_COM3"), d[cCen].toInt());
        // Given an explicit 0, so that a new day does not depend on the defaults of the table.
        for (const char* c : {"Reg_esInc", "Reg_esPer", "Reg_esSan", "Reg_esVac", "Reg_esPar", "Reg_esPEsp", "Reg_Descanso",
                              "Reg_PagVac", "Reg_MinPer", "Reg_IniPer", "REG_HESUPCVE", "REG_HEHORAS", "REG_MOTCVE", "Reg_HEMotivo",
                              "Reg_PagarIncapacidad", "Reg_EsFestivo"})
            ins.Add(QString::fromLatin1(c), QVariant(0));
        ins.Add(QStringLiteral("REG_CIMPORTE"), d[cCom].toInt());
        ins.Add(QStringLiteral("REG_MODIFICADO"), ahora, true, tSqlMake::DateTime);
        ins.Add(QStringLiteral("REG_USUARIO"), qlonglong(usuario));
        if (ins.Run() < 0) {
            fallo = ins.shown();
            return false;
        }
    }

    // The punch log: one row per changed slot or counter, or one row for a cleared day.
    const auto audita = [&](int tipo, long hora, double importe) {
        if (m_auditoria->Agregar(m_emp.ntrab, momentoLibre(m_emp.ntrab, tipo, ahora), hora, tipo, importe, false, D,
                                 QStringLiteral("0"), QString()))
            return true;
        fallo.clear(); // the audit writer reported it already
        return false;
    };
    // Ends here for a cleared day, although its slots are flagged, so the log gets the one row of
    // type 9.
    if (d.texto(cMarca).trimmed() == QLatin1String("E")) return audita(9, 0, 0);
    const int ranuras[] = {cEnt1, cSal1, cEnt2, cSal2};
    for (int s = 0; s < 4; ++s) {
        if (!mod(ranuras[s])) continue;
        const int h = hhmmDe(d[ranuras[s]]);
        // Slot s gives type 11 + s and a last digit of s + 1: a final exit at 1730 is logged as
        // type 14 with hour 17304. A cleared slot is logged with hour 0.
        if (!audita(11 + s, h < 0 ? 0 : h * 10 + s + 1, 0)) return false;
    }
    const int cont[] = {cDes, cCom, cCen};
    for (int s = 0; s < 3; ++s)
        if (mod(cont[s]) && !audita(21 + s, 0, d[cont[s]].toDouble())) return false;
    return true;
}

// Only a day with lateness can be marked. The cell is switched before the write and switched back
// if neither statement stores a row.
bool EditorChecadas::toggleJustificado(int row, const QString& rutina)
{
    if (cParametrosMotor::actuales().swEmpresa == Insta::kEdicionZeltamora) return false;
    Dia& d = dia(row);
    if (d[cRetardo].toInt() == 0) return false;
    const bool nuevo = !d[cRJ].toBool();
    d[cRJ] = nuevo;
    // Removing the mark stores 2 and keeps the row, so the next switch finds it by update.
    const int valor = nuevo ? 1 : 2;
    const auto escribe = [&](int modo) {
        tSqlMake m(&kv::cnn());
        m.Inicializa(QStringLiteral("Registro Retardos Justificados"), modo);
        m.AddKey(QStringLiteral("Reg_EmpCve"), qlonglong(m_emp.ntrab));
        m.AddKey(QStringLiteral("Reg_Fecha"), d.fecha(), true, tSqlMake::Date);
        m.Add(QStringLiteral("Reg_Justificado"), valor);
        // The update runs quietly; a failed insert goes to the reporter under the handler's name.
        for (;;) {
            const long n = m.Run();
            // An update returns at once whatever its result, so only an insert is reported and
            // offered for retry.
            if (n >= 0 || modo == tSqlMake::Update) return n;
            if (ManejaError(kModEdicion, rutina, m.shown(), true) != kv::vbRetry) return n;
        }
    };
    // An update that touches no row, or fails, leads on to the insert.
    if (escribe(tSqlMake::Update) > 0) return true;
    if (escribe(tSqlMake::Insert) > 0) return true;
    d[cRJ] = !nuevo; // the grid shows what is stored
    return false;
}
