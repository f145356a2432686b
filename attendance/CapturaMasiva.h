#pragma once
// Mass capture of movements: writes one hand-captured punch (and optionally one canteen mark)
// into the day rows of a list of employees over a range of dates. Three routines, one per
// employee mode: days the employee punched, days he did not, or all days. Each employee is
// written in one transaction, so a cancel or a failure never leaves him half done.
#include "core/FiltroEmpleados.h"
#include "core/cAuditoria.h"
#include "engine/RolMasiva.h"
#include "engine/cHorario.h"
#include "engine/tbCCtos.h"
#include "engine/tbPuestos.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace CapturaMasiva {

// Employee modes (item numbers of the "Indicaciones" list).
enum Modo { SoloChecaron = 1, SoloNoChecaron = 2, Todos = 3 };
// Movement kinds: 1 entry, 2 exit, 3 lunch exit, 4 lunch return.
enum Tipo { Entrada = 1, Salida = 2, SalidaComer = 3, RegresoComer = 4 };
// Where the hour of an existing day row comes from: the typed hour, or one of its own punches.
enum Fuente { Hora = 1, FEntrada = 2, FSalida = 3, FSalidaComer = 4, FRegresoComer = 5 };

// One employee of the list. turno is the employee's own shift (NTURNO); with shifts by cost
// centre or position the day's shift is looked up when the day is written.
struct Empleado {
    long ntrab = 0;
    QString nombre;
    int turno = 0;
    int ccto = 0;
    int dep = 0;
    int puesto = 0;
};

// The active employees of the selection within the user's rights. An employee with no shift of
// his own and none by cost centre or position is left out and reported through sinTurno, which
// answers false once the user asked not to be told again. ok false when a selection was refused.
QList<Empleado> FillGrid(RolMasiva::Filtros& f, const std::function<bool(long)>& sinTurno,
                         const kv::FiltroEmpleados::Derechos& derechos = kv::FiltroEmpleados::Derechos::sesion(),
                         bool* ok = nullptr);

struct Opciones {
    QDate ini, fin;
    int hora = -1; // HHMM typed, -1 when the hour box is blank
    int tipo = Entrada;
    int fuente = Hora;
    bool reemplazar = false;
    bool comedor = false;
    int comida = 1; // 1 breakfast, 2 lunch, 3 dinner
};

struct Resultado {
    int empleados = 0;   // employees written (committed)
    bool ok = true;      // false after a failure (that employee rolled back, the run ended)
    bool cancelado = false;
};

// Called before each employee with (row, rows); answering false cancels the run there.
using Avance = std::function<bool(int, int)>;

// The stored value of a typed hour: HHMM * 10 + 2 (a hand punch), 0 when blank.
int codigoHora(int hhmm);

class Proceso {
public:
    Proceso();
    Resultado ProcesarMovimientosExistentes(const QList<Empleado>& lista, const Opciones& op, const Avance& avance = {});
    Resultado ProcesarMovimientos(const QList<Empleado>& lista, const Opciones& op, const Avance& avance = {});
    Resultado ProcesarTodos(const QList<Empleado>& lista, const Opciones& op, const Avance& avance = {});
    // The routine of the mode; mode 1 also writes its process-log row.
    Resultado procesar(int modo, const QList<Empleado>& lista, const Opciones& op, const Avance& avance = {});
    // The employees the mode would change, for the question asked before the run; -1 when a
    // read failed (reported). causas: what keeps the others unchanged, with how many each keeps.
    long contar(int modo, const QList<Empleado>& lista, const Opciones& op, QStringList* causas = nullptr);

private:
    struct Fila;
    Resultado correr(int modo, const QList<Empleado>& lista, const Opciones& op, const Avance& avance);
    bool dia(int modo, const Empleado& e, const QDate& d, const Opciones& op);
    int turnoDe(const Empleado& e, const QDate& d, int codigo);
    QDate fechaEntrada(int turno, const QDate& d, int valor);
    bool auditar(long emp, const QDate& d, int tipo, long hora, double importe);

    cHorario m_horario;
    tbCCtos m_cctos;
    tbPuestos m_puestos;
    cAuditoria m_auditoria;
    QString m_turnoPor;
    QDateTime m_ahora;
    QHash<int, QDateTime> m_ultima; // last audit moment per movement type, for the employee in hand
    bool m_cambio = false;   // a day row of the employee in hand was written
    bool m_contando = false; // a count: the days are weighed, nothing is written
    // Why a weighed day would stay as it is, gathered over the employee in hand's days.
    enum Sin { NoCheco = 1, Checo = 2, Corrido = 4, Ausencia = 8, Ocupada = 16, Igual = 32 };
    int m_sin = 0;
};

} // namespace CapturaMasiva
