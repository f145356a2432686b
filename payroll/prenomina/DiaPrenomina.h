#pragma once
// One day of the employee being run: what the day rows, the rest-day programming, the holiday
// catalogue and the incidence readers say about it, and what paying the days makes of it. The
// run keeps one per day of its period for the current employee, created afresh per employee.
#include "payroll/reglas/Ecuaciones.h"
#include "payroll/reglas/ReglasPrenomina.h"

#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace kv::payroll {

// Movement kinds of a day.
enum TipoDiaPrenomina { kDiaNinguno = 0, kDiaAsistencia = 1, kDiaFalta = 2, kDiaVacacion = 3, kDiaIncapacidad = 4,
                        kDiaPermiso = 5, kDiaSancion = 6, kDiaIncidencia = 7 };

struct DesgloseDia {
    double HorasNormales = 0;
    int CentroCosto1 = 0, Departamento1 = 0;
    double HorasExtrasDesglose = 0;
    int CentroCosto2 = 0, Departamento2 = 0, Categoria = 0;
};

struct DiaPrenomina {
    int TipoDia = kDiaNinguno;
    int TipoDia2 = kDiaNinguno;   // a second movement met on an occupied day
    int UltimoTipo = kDiaNinguno; // kind of the last movement recorded
    bool Movimientos = false;     // a movement was recorded
    QString Estatus;              // "A" employed that day, "B" not
    bool EsDescanso = false;
    bool EsDomingo = false;
    bool Retardo = false;
    bool EsFestivo = false;
    bool FestivoOpcion1 = false;
    double HorasTrabajadas = 0;
    double HorasTurno = 0;        // hours that make one day
    double HorasJornada = 0;      // scheduled hours the lateness units are measured against
    double HorasCalculadas = 0;   // from the punches, for the listing
    double HorasImpresas = 0;
    double HorasExtras = 0;       // overtime to pay
    double HorasExtrasAutorizadas = 0;
    double HorasExtrasCalculadas = 0;
    double HorasExtrasDescanso = 0;
    double HorasPermiso = 0;
    double HorasProgramadas = 0;
    QDate Fecha;
    bool Incapacidad = false;
    bool FaltaMarcada = false;
    bool EsVacacion = false;
    int Consumos = 0;
    int ConsumosAdicionales = 0;
    int DiaPermiso = 0;
    int MinutosTarde = 0;
    int MinutosSalidaAnticipada = 0;
    int Turno = 0;
    bool TurnoEmpleado = false;
    double UnidadesPermiso = 0;
    int TipoMovIncidencia = 0;
    int CentroCosto = 0;
    int Departamento = 0;
    int ClaseIncapacidad = 0;
    int IncidenciaNumero = 0;     // up to the catalogue's 300 kinds
    QString TextoIncidencia;
    int ConceptoIncidencia = 0;
    int ClavePermisoEspecial = 0;
    int TipoPermiso = 0;          // 1 without pay, 2 with pay
    int TramoEnfermedad = 0;
    bool PermisoParcialSinGoce = false;
    bool PermisoParcialConGoce = false;
    bool SinPago = false;
    bool MarcaFaltaRetardo = false;
    bool InicioPermiso = false;
    bool Incompleto = false;      // entry without exit or exit without entry
    bool DiaIncompleto = false;   // the shift's full-day test failed
    bool DobleRetardo = false;
    bool RetardoMayorDia = false;  // lateness at or above the shift's major threshold
    bool RetardoMenorDia = false;
    double UnidadesRetardo = 0;    // what the lateness concepts pay
    bool TurnoOpcionE = false;     // the day's shift counts days by its entry (option "E")
    int RetardosDia = 0;
    int RetardoMayor = 0;         // minutes
    int CentroCostoProduccion = 0, DepartamentoProduccion = 0;
    std::array<DesgloseDia, 6> Desglose {};
    QString Entrada1Texto, Entrada2Texto, Salida1Texto, Salida2Texto;
    QString MotivoHorasExtras;
    bool DescansoMarcado = false;
    bool FestivoMarcado = false;
    // Marks of the day's incidences.
    double SeptimoPermiso = 0;    // seventh-day part of unpaid partial permits
    bool PermisoDiaConGoce = false;
    bool OmisionEntrada = false, OmisionSalida = false;
    int IncidenciaClave = 0;
    QString IncidenciaCorta, IncidenciaComentario;
    int CategoriaProduccion = 0; // category of the day's first production entry
    QString ChecadasTexto;       // the day's raw punches of the audit log, "HH:MM" joined by blanks
    double HorasReales = 0;      // from the punches, the meal break taken off the last exit
    int RetardoComida = 0;       // second value of the day's lateness kinds (back late from the meal)
};

// One employment movement: kind "A" hire, "R" rehire, "B" termination.
struct MovimientoIMSS {
    QChar tipo;
    QDate fecha;
};

// Gives every day its date and status from the movements (newest first): entries 1..cuantos are
// the movements after the first day, consumed oldest first, one per day; with cuantos 0 entry 1
// is the movement in force at the first day. The days are numbered from the first one.
void GeneraDias(std::vector<DiaPrenomina>& dias, const QDate& primerDia, const std::vector<MovimientoIMSS>& movtos, int cuantos);

// The employee's values the scripts read beside the day.
struct EmpleadoConstantes {
    long nnomi = 0;
    int ccto = 0, depto = 0, puesto = 0, clase = 0;
    bool noValidado = false;
    QString agrupadores;   // grouper flags
    QDate ingreso;         // seniority date
    QDate finPeriodo;
    int edicion = 0;
    // The kind of a shift, and its scheduled first entry on a date in minutes (false: none).
    std::function<int(int turno)> tipoTurno;
    std::function<bool(int turno, const QDate& fecha, int& minutos)> entradaTurno;
};

// The day's constants for the scripts, by slot; values the run does not keep read 0.
void constantesScript(const DiaPrenomina& d, const EmpleadoConstantes& e, Expresion::Constantes& k);

// The day as the rules read it.
DiaRegla diaParaRegla(const DiaPrenomina& d);

} // namespace kv::payroll
