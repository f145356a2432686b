#pragma once
// Giving an employee's data another employee number, window-free: every employee-keyed table
// copied under the new number in the same company database (one transaction per employee), or
// under the same number into another company's database (copied and verified there first, the
// old rows deleted only once the target committed); and the in-place renumbering over a shorter
// list of tables. A row the target refuses stops the employee with both numbers as they were.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class nConnection;

namespace kv::maintenance {

struct TablaDeEmpleado {
    QString tabla;
    QString llave; // the column that holds the employee number
};

// The employee-keyed tables, in the order in which they are copied and deleted.
const QList<TablaDeEmpleado>& TablasDeEmpleado();
// The tables of the in-place renumbering, in order.
const QList<TablaDeEmpleado>& TablasTraspasaE();

// Whether a table tells its rows apart without the employee (a key without the employee column):
// its rows cannot be copied under a second number in the same database, they are moved.
bool SeMueveEnSuLugar(const TablaDeEmpleado& t);

// An employee of [CATALOGO EMPLEADOS]: whether there is one, its name and active flag.
struct DatosEmpleado {
    bool existe = false;
    QString nombre;
    bool vigente = false;
};
DatosEmpleado nombreDesc(nConnection& c, qint64 ntrab);

// The clash of a new number with the target's employees: 0 free; 1 both active; 2 both
// terminated; 3 the same person (same trimmed name in any case, one of the two terminated), whose
// rows are merged; 4 different names.
enum ChoqueEmpleado { SinChoque = 0, AmbosVigentes = 1, AmbosDeBaja = 2, MismoNombre = 3, OtroNombre = 4 };
int ExisteTrabajador(nConnection& destino, qint64 nuevo, const DatosEmpleado& viejo);
// The warning of clash codes 1, 2 and 4; for a list row (viejoDeLista > 0) it names the employee
// that is not moved. Empty for the codes that go on.
QString TextoChoque(int codigo, qint64 viejoDeLista = 0);

// Pairs of a two-column list file: old number, new number.
struct ParEmpleados {
    qint64 entrada = 0;
    qint64 salida = 0;
};
struct ListaEmpleados {
    bool ok = false;
    QString mensaje;       // why nothing was read
    QList<ParEmpleados> pares;
    QStringList errores;   // lines without a comma, by number
};
// A line's text before the first comma and after it, as whole numbers (a header gives zeros,
// which the run skips). The file must end in "csv" (any case).
ListaEmpleados leerCsv(const QString& archivo);

struct OpcionesRenumera {
    bool eliminar = false;  // delete the old rows after the copy
    // The table being handled ("Traspasando: " + table) and the other steps, for the status line.
    std::function<void(const QString& texto)> estado;
    // Asked before each step of an employee ("copia", "borrado", "resumen", "confirmacion"); false
    // fails it.
    std::function<bool(const QString& paso)> antesDe;
};

struct ResultadoRenumera {
    bool ok = false;
    bool yaEstaba = false;  // an earlier run had moved the employee already (a run killed part-way)
    int choque = SinChoque;
    QString mensaje;        // why the employee was not moved (when ok: what was left undone)
    QStringList omitidas;   // tables the database lacks, passed over
    QStringList avisos;
};

// The employee viejo copied to nuevo in the company database c, in one transaction: a clash that
// ends the employee, or any refusal, leaves both numbers as they were. An employee an earlier run
// already moved (nothing left under viejo, or with the old rows kept the same record and as many
// rows under nuevo) is told as moved, and only what is left (the old rows, with eliminar) is done.
ResultadoRenumera RenumeraEmpleado(nConnection& c, qint64 viejo, qint64 nuevo, const OpcionesRenumera& o = {});

// The employee ntrab of origen copied into destino (another company's database) under the same
// number: copied and verified in one transaction of destino; the old rows go (with eliminar)
// only after destino committed. The movement summary is rebuilt in destino.
ResultadoRenumera TraspasaABase(nConnection& origen, nConnection& destino, qint64 ntrab, const OpcionesRenumera& o = {});

// The in-place renumbering of one employee over TablasTraspasaE, in one transaction. Refused
// ("El empleado al que quiere traspasar ya existe.") when the new number exists. avance gets
// the progress value (up to 165).
ResultadoRenumera Generar(nConnection& c, qint64 viejo, qint64 nuevo, const std::function<void(int)>& avance = {});

} // namespace kv::maintenance
