/*
 * Writes one punch, and optionally a canteen mark, on each day of a range for a list of employees,
 * and can tell beforehand how many of them would change. FillGrid builds the list and drops
 * employees for whom no shift can be found. Proceso takes the list through correr or contar, and
 * both leave each day to dia, which reads the day row, decides what changes and, unless it is only
 * counting, writes the row and its audit entries. The calls share the member state m_ahora,
 * m_ultima, m_cambio, m_sin and m_contando, which correr and contar must set up before dia runs.
 */
#include "attendance/CapturaMasiva.h"

#include "core/Db.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/tBitacora.h"
#include "core/tConfigEmpresa.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/VentanaMasiva.h"

#include <QMap>
#include <QScopeGuard>

namespace CapturaMasiva {

namespace {

const QString kModCaptura = QStringLiteral("PRO_CAPASISTENCIA");

// Day-row column, audit type and slot digit of each movement kind.
struct Columna {
    const char* nombre;
    int tipoAud;
};
// Indexed by movement kind minus 1, so the order is entry, exit, out to lunch, back from lunch,
// and not the order of the columns in the day. Fila::punch uses the same order; moving an entry
// here shifts every index built on it.
const Columna kColumnaDeTipo[] = {{"REG_ENTRADA1", 11}, {"REG_SALIDA2", 14}, {"REG_SALIDA1", 12}, {"REG_ENTRADA2", 13}};
const char* const kComidas[] = {"REG_COM1", "REG_COM2", "REG_COM3"};

} // namespace

QList<Empleado> FillGrid(RolMasiva::Filtros& f, const std::function<bool(long)>& sinTurno,
                         const kv::FiltroEmpleados::Derechos& derechos, bool* ok)
{
    const QList<RolMasiva::Empleado> base = RolMasiva::FillGrid(f, derechos, ok);
    // Decides who may supply a shift when the employee has none: "C" the cost centre, "P" the
    // position. With another value only the employee's own shift counts.
    const QString por = ConfigEmpresa().TURNO_POR.trimmed().toUpper();
    tbCCtos cctos;
    tbPuestos puestos;
    bool avisar = true;
    QList<Empleado> out;
    for (const RolMasiva::Empleado& r : base) {
        bool conTurno = r.turno > 0;
        if (!conTurno && por == QStringLiteral("C")) conTurno = cctos.Buscar(r.ccto, r.dep);
        if (!conTurno && por == QStringLiteral("P")) conTurno = puestos.Buscar(r.puesto);
        if (!conTurno) {
            // Once the callback returns false it is not called again, but the remaining employees
            // without a shift are still left out.
            if (avisar && sinTurno) avisar = sinTurno(r.ntrab);
            continue;
        }
        out.append({r.ntrab, r.nombre, r.turno, r.ccto, r.dep, r.puesto});
    }
    return out;
}

int codigoHora(int hhmm)
{
    // The last digit is a status digit: 830 becomes 8302. Midnight (0) becomes 2 and so differs
    // from 0, which means no punch and is what a negative hour gives.
    return hhmm < 0 ? 0 : hhmm * 10 + 2;
}

struct Proceso::Fila {
    bool existe = false;
    int punch[4] = {0, 0, 0, 0}; // in the order of the movement kinds
    int com[3] = {0, 0, 0};
    int marcas = 0;              // vacation + incapacity + sanction + permit
    int suma() const { return punch[0] + punch[1] + punch[2] + punch[3]; }
};

// Both lookups work on the same m_horario that fechaEntrada and the straight-shift test use.
Proceso::Proceso() : m_cctos(&m_horario), m_puestos(&m_horario) {}

int Proceso::turnoDe(const Empleado& e, const QDate& d, int codigo)
{
    // The shift the cost centre or position gives for the typed hour; the employee's own
    // otherwise (never a stand-in value).
    const QDateTime t = codigo > 0 ? QDateTime(d, RutinasAsistencia::Int2Time(codigo, 2)) : QDateTime();
    // A lookup that succeeds but gives shift 0 falls through to the employee's own shift. With
    // codigo 0 the lookup gets a null time.
    if (m_turnoPor == QStringLiteral("C") && m_cctos.Buscar(e.ccto, e.dep, t) && m_cctos.IDTURNO > 0) return m_cctos.IDTURNO;
    if (m_turnoPor == QStringLiteral("P") && m_puestos.Buscar(e.puesto, t) && m_puestos.m_IDTURNO > 0) return m_puestos.m_IDTURNO;
    return e.turno;
}

QDate Proceso::fechaEntrada(int turno, const QDate& d, int valor)
{
    // Without a shift there is nothing to evaluate, so the entry belongs to d itself. Otherwise
    // the shift may place it on an earlier day, but the result is never after d; a value of 0 is
    // evaluated at midnight.
    if (turno <= 0) return d;
    const QDateTime t(d, valor > 0 ? RutinasAsistencia::Int2Time(valor, 2) : QTime(0, 0));
    const QDate r = RutinasAsistencia::DiaDeregistroEntrada(m_horario, turno, t);
    return r > d ? d.addDays(-1) : r;
}

bool Proceso::auditar(long emp, const QDate& d, int tipo, long hora, double importe)
{
    // Rows of one employee and type take successive seconds instead of colliding on the key.
    QDateTime f = m_ahora;
    // With m_ahora at 10:00:00, a second row of type 11 gets 10:00:01. This depends on correr
    // clearing m_ultima for each employee.
    const auto it = m_ultima.constFind(tipo);
    if (it != m_ultima.constEnd() && *it >= f) f = it->addSecs(1);
    if (!m_auditoria.Agregar(emp, f, hora, tipo, importe, false, d, QStringLiteral("0"), QString())) return false;
    m_ultima.insert(tipo, m_auditoria.ultimaFecha());
    return true;
}

// Handles one employee and day. True also covers a day left alone, whose cause goes into m_sin;
// false means a failed read or write and makes correr abandon the employee.
bool Proceso::dia(int modo, const Empleado& e, const QDate& d, const Opciones& op)
{
    Fila fila;
    {
        nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT * FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH = ? AND REG_EMPCVE = ?"),
                                       {d, qlonglong(e.ntrab)}, {kModCaptura, QStringLiteral("ProcesarMovimientos")});
        if (!rs.ok()) return false;
        if (!rs.eof()) {
            fila.existe = true;
            for (int k = 0; k < 4; ++k) fila.punch[k] = int(rs.toLong(QString::fromLatin1(kColumnaDeTipo[k].nombre)));
            for (int k = 0; k < 3; ++k) fila.com[k] = int(rs.toLong(QString::fromLatin1(kComidas[k])));
            fila.marcas = int(rs.toLong(QStringLiteral("Reg_esVac")) + rs.toLong(QStringLiteral("Reg_esInc"))
                              + rs.toLong(QStringLiteral("Reg_esSan")) + rs.toLong(QStringLiteral("Reg_esPer")));
        }
    }
    // A kind outside 1..4 is treated as entry, which keeps the table index valid.
    const int tipo = op.tipo >= 1 && op.tipo <= 4 ? op.tipo : 1;
    const int k = tipo - 1;
    const QString columna = QString::fromLatin1(kColumnaDeTipo[k].nombre);
    // The audit type minus 10 gives the slot digit that replaces the status digit in the audited
    // hour: for the exit, 14 gives 4, and a punch of 8302 is audited as 8304.
    const int slot = kColumnaDeTipo[k].tipoAud - 10;
    const int codigo = codigoHora(op.hora);
    const int turno = turnoDe(e, d, codigo);
    // A straight shift has no lunch break that day, so only the two lunch kinds are held back;
    // entry and exit are written as usual.
    const bool corrido = (tipo == SalidaComer || tipo == RegresoComer) && m_horario.esHorarioCorrido(turno, RutinasAsistencia::DiaSemana(d));
    const int comida = op.comida >= 1 && op.comida <= 3 ? op.comida - 1 : 0;

    // This mode never creates a row: a day without a row or with four empty punches is passed
    // over.
    if (modo == SoloChecaron && (!fila.existe || fila.suma() == 0)) {
        m_sin |= NoCheco;
        return true;
    }
    // A captured absence counts like a punch here. An existing row that gets past this test has
    // neither, which is why the branch below may set all four punches.
    if (modo == SoloNoChecaron && fila.existe && (fila.marcas != 0 || fila.suma() != 0)) {
        m_sin |= Checo;
        return true;
    }

    int valor = codigo;
    if (fila.existe && modo != SoloNoChecaron) {
        // A source other than the hour copies one of the day's own punches, status digit and all.
        static const int deFuente[] = {-1, -1, 0, 1, 2, 3};
        // An empty source punch gives 0, and with op.reemplazar that 0 can overwrite the target
        // punch. New rows and SoloNoChecaron keep the typed hour, as there is no punch to copy.
        if (op.fuente >= FEntrada && op.fuente <= FRegresoComer) valor = fila.punch[deFuente[op.fuente]];
    }

    bool punchCambia = false, comidaCambia = false;
    tSqlMake m(&kv::cnn());
    const bool insertar = !fila.existe;
    m.Inicializa(QStringLiteral("REGISTRO MOVIMIENTOS"), insertar ? tSqlMake::Insert : tSqlMake::Update);
    m.AddKey(QStringLiteral("REG_FCH"), d, true, tSqlMake::Date);
    m.AddKey(QStringLiteral("REG_EMPCVE"), qlonglong(e.ntrab));

    if (insertar || modo == SoloNoChecaron) {
        // A new row, or a row with neither punch nor absence mark: the punch goes in whole. An
        // existing row keeps its canteen counters, amount, authorised overtime and user.
        m.Add(QStringLiteral("REG_TURNO"), turno, insertar || turno > 0);
        m.Add(QStringLiteral("REG_FECHAENT"), fechaEntrada(turno, d, valor), true, tSqlMake::Date);
        m.Add(QStringLiteral("REG_CCTO"), e.ccto);
        m.Add(QStringLiteral("REG_DEPTO"), e.dep);
        // On a straight shift the punch columns are left out, but the row and its canteen mark
        // still go in.
        if (!corrido) {
            for (int j = 0; j < 4; ++j) m.Add(QString::fromLatin1(kColumnaDeTipo[j].nombre), j == k ? valor : 0);
            punchCambia = valor != fila.punch[k];
        }
        if (insertar) {
            for (const char* c : {"REG_HESUPCVE", "REG_HEHORAS", "REG_CIMPORTE"}) m.Add(QString::fromLatin1(c), QVariant(0));
            for (int j = 0; j < 3; ++j) m.Add(QString::fromLatin1(kComidas[j]), op.comedor && j == comida ? 1 : 0);
            comidaCambia = op.comedor;
            for (const char* c : {"Reg_esInc", "Reg_esPer", "Reg_esSan", "Reg_esVac", "Reg_esPar", "Reg_esPEsp", "Reg_Descanso",
                                  "Reg_PagVac", "Reg_MinPer", "Reg_IniPer", "Reg_HEMotivo", "Reg_PagarIncapacidad"})
                m.Add(QString::fromLatin1(c), QVariant(0));
            const bool deTodos = modo == Todos;
            m.Add(QStringLiteral("REG_MODIFICADO"), deTodos ? m_ahora : QDateTime(Sql::zeroDate(), QTime(0, 0)), true, tSqlMake::DateTime);
            m.Add(QStringLiteral("REG_USUARIO"), deTodos ? qlonglong(Usuario().USER_ID) : 0);
        } else if (op.comedor && fila.com[comida] == 0) {
            // A counter that already holds meals is left as it is in this mode, even with
            // op.reemplazar.
            m.Add(QString::fromLatin1(kComidas[comida]), 1);
            comidaCambia = true;
        }
        m.Add(QStringLiteral("REG_MOTCVE"), QVariant(0));
        m.Add(QStringLiteral("Reg_EsFestivo"), QVariant(0));
    } else {
        // An existing row changes in place: only the kind's column (and the canteen mark).
        const bool escribe = !corrido && (modo == SoloChecaron || fila.marcas == 0) && (op.reemplazar || fila.punch[k] == 0);
        if (escribe && valor != fila.punch[k]) {
            m.Add(columna, valor);
            // Only the entry decides the shift and entry date of the row; the other kinds leave
            // both untouched.
            if (tipo == Entrada) {
                if (turno > 0) m.Add(QStringLiteral("REG_TURNO"), turno);
                m.Add(QStringLiteral("REG_FECHAENT"), fechaEntrada(turno, d, valor), true, tSqlMake::Date);
            }
            punchCambia = true;
        }
        // With op.reemplazar a counter of 2 goes back to 1; a counter already at 1 is never
        // rewritten.
        if (op.comedor && (op.reemplazar || fila.com[comida] == 0) && fila.com[comida] != 1) {
            m.Add(QString::fromLatin1(kComidas[comida]), 1);
            comidaCambia = true;
        }
        if (!punchCambia && !comidaCambia) {
            // One cause per day, the first that applies; the bits of several days add up in m_sin.
            m_sin |= corrido                                   ? Corrido
                     : modo != SoloChecaron && fila.marcas != 0 ? Ausencia
                     : !op.reemplazar && fila.punch[k] != 0     ? Ocupada
                                                                : Igual;
            return true;
        }
    }
    // Set before the counting exit, so that contar goes through the same decisions as a real run
    // and stops just short of the write.
    m_cambio = true;
    if (m_contando) return true;
    if (m.Execute() < 0) return false;
    // Audit rows for real changes only; the last digit of a punch's hour is its slot.
    if (punchCambia && !auditar(e.ntrab, d, kColumnaDeTipo[k].tipoAud, valor > 0 ? (valor / 10) * 10 + slot : 0, 0)) return false;
    // Canteen audit types are 21 to 23 by meal, with no hour and an amount of 1.
    if (comidaCambia && !auditar(e.ntrab, d, 21 + comida, 0, 1)) return false;
    return true;
}

Resultado Proceso::correr(int modo, const QList<Empleado>& lista, const Opciones& op, const Avance& avance)
{
    Resultado r;
    m_turnoPor = ConfigEmpresa().TURNO_POR.trimmed().toUpper();
    m_ahora = QDateTime::currentDateTime();
    // Cut to whole seconds, the unit in which auditar advances.
    m_ahora = m_ahora.addMSecs(-m_ahora.time().msec());
    const int n = int(lista.size());
    for (int i = 0; i < n; ++i) {
        const Empleado& e = lista[i];
        // Asked before an employee starts, so cancelling never leaves one half done; those already
        // finished stay changed.
        if (avance && !avance(i + 1, n)) {
            r.cancelado = true;
            break;
        }
        if (e.ntrab == 0) break; // an empty row ends the list
        m_ultima.clear();
        m_cambio = false;
        // The transaction spans the whole range: a failure on the fifth day also undoes the first
        // four.
        const bool ok = kv::inTransaction(kv::cnn(), [&] {
            for (QDate d = op.ini; d.isValid() && d <= op.fin; d = d.addDays(1))
                if (!dia(modo, e, d, op)) return false;
            return true;
        });
        if (!ok) {
            r.ok = false;
            break;
        }
        // An employee processed without any change is not counted.
        if (m_cambio) ++r.empleados;
    }
    return r;
}

long Proceso::contar(int modo, const QList<Empleado>& lista, const Opciones& op, QStringList* causas)
{
    if (modo != SoloChecaron && modo != SoloNoChecaron) modo = Todos; // as procesar reads it
    m_turnoPor = ConfigEmpresa().TURNO_POR.trimmed().toUpper();
    m_contando = true;
    // Also resets the flag on the early return of -1; if it stayed set, a later run on this object
    // would write nothing.
    const auto fin = qScopeGuard([this] { m_contando = false; });
    long n = 0;
    QMap<int, long> sin; // cause -> employees it keeps unchanged
    for (const Empleado& e : lista) {
        if (e.ntrab == 0) break; // an empty row ends the list
        m_cambio = false;
        m_sin = 0;
        // One changing day is enough to count the employee, so the remaining days are not read.
        for (QDate d = op.ini; d.isValid() && d <= op.fin && !m_cambio; d = d.addDays(1))
            if (!dia(modo, e, d, op)) return -1;
        // Causes are collected only for employees with no change at all. One with different causes
        // on different days is counted under each, so the figures can add up to more than the
        // employees left out. The loop doubles c and needs the causes to be consecutive bits from
        // NoCheco to Igual.
        if (m_cambio) ++n;
        else
            for (int c = NoCheco; c <= Igual; c <<= 1)
                if (m_sin & c) ++sin[c];
    }
    if (causas) {
        const QString del = QStringLiteral("del %1 al %2").arg(op.ini.toString(QStringLiteral("dd/MM/yyyy")), op.fin.toString(QStringLiteral("dd/MM/yyyy")));
        static const char* const kTipos[] = {"Entrada", "Salida", "Salida a comer", "Regreso de comer"};
        const QString tipo = QString::fromUtf8(kTipos[op.tipo >= 1 && op.tipo <= 4 ? op.tipo - 1 : 0]);
        for (auto it = sin.cbegin(); it != sin.cend(); ++it) {
            QString c;
            switch (it.key()) {
            case NoCheco: c = QStringLiteral("No checaron ningún día ") + del; break;
            case Checo: c = QStringLiteral("Checaron o tienen una ausencia capturada cada día ") + del; break;
            case Corrido: c = QStringLiteral("Su turno no tiene comida esos días"); break;
            case Ausencia: c = QStringLiteral("Tienen una ausencia capturada esos días"); break;
            case Ocupada: c = QStringLiteral("Ya tienen \"%1\" esos días y no se marcó \"Reemplazar movtos.\"").arg(tipo); break;
            default: c = QStringLiteral("Ya tienen en \"%1\" lo que se generaría").arg(tipo); break;
            }
            *causas << kv::masiva::causaEmpleados(c, it.value());
        }
    }
    return n;
}

Resultado Proceso::ProcesarMovimientosExistentes(const QList<Empleado>& lista, const Opciones& op, const Avance& avance)
{
    return correr(SoloChecaron, lista, op, avance);
}

Resultado Proceso::ProcesarMovimientos(const QList<Empleado>& lista, const Opciones& op, const Avance& avance)
{
    return correr(SoloNoChecaron, lista, op, avance);
}

Resultado Proceso::ProcesarTodos(const QList<Empleado>& lista, const Opciones& op, const Avance& avance)
{
    return correr(Todos, lista, op, avance);
}

Resultado Proceso::procesar(int modo, const QList<Empleado>& lista, const Opciones& op, const Avance& avance)
{
    switch (modo) {
    case SoloChecaron: {
        const Resultado r = ProcesarMovimientosExistentes(lista, op, avance);
        // Written after the run whatever its result, cancelled or failed included; the other two
        // modes make no such entry.
        tBitacora().Grabar(Usuario().USER_ID, 9, 0, 0, 0, 0, 0);
        return r;
    }
    case SoloNoChecaron:
        return ProcesarMovimientos(lista, op, avance);
    default:
        return ProcesarTodos(lista, op, avance);
    }
}

} // namespace CapturaMasiva
