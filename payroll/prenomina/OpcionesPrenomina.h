#pragma once
// The options of a pre-payroll run as one value, the settings rows they are kept in, the lists
// the pre-payroll window offers, and the state the window prepares at opening for the run
// (period, rounding, payroll companies, the concept of work paid by the unit). Window-free: the window fills an
// OpcionesPrenomina and hands it to the run.
#include "personnel/EmpresasNomina.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class tCatPeriodos;

namespace kv::payroll {

// Warning kinds of the run, 1..22 (the error list of the window).
inline constexpr int kTiposAviso = 22;

struct OpcionesPrenomina {
    int tipoNomina = 0;
    QDate fechaInicial, fechaFinal;
    bool modificarPeriodo = false;
    bool aplicarPeriodoModificado = false;   // PERMODIF
    bool mandarImpresion = true;
    bool imprimirListado = false;
    bool imprimirTarjeta = false;
    int tipoTarjeta = 1;
    bool exportarArchivo = false;
    bool exportarAPaylorn = false;           // kept and stored only
    QString archivoSalida;
    bool exportarMovimientos = false;
    bool usarTabs = false;
    bool exportarTxt = false;
    bool archivoSAP = false;
    bool mandarProductividad = false;
    int periodoRolVacaciones = 0;
    QString selEmpresa, selNomina, selCentroCosto, selDepartamento, selEmpleado, selClaseLaboral, selPuesto;
    QString selAdicional1, selAdicional2;
    QString selSupervisor; // NSUP1: a supervisor's employees (e-mail requests); not stored
    QString selConceptos;
    int orden = 0;             // 0 numeric, 1 by name, 2 by department
    int imprimirEmpleados = 1; // 1 all, 2 active, 3 terminated
    bool repetirNombre = false;
    bool agregarFirmas = false; // PREFIRMAS
    bool noValidarJornadaIncompleta = false;
    int premioEspecialMes = 0;
    bool consultarSanciones = false;
    bool agregarComentarios = false;  // PREN_COMM
    bool enviarHorasTrabajadas = true; // REP_PREHRS
    std::array<bool, kTiposAviso> erroresSeleccionados {}; // index n-1 for warning kind n
    int cortePrimeraQuincena = 0;
    int corteSegundaQuincena = 0;
    bool habilitarFaltasPorRetardo = false;
    int retardosPorFalta = 0;
    double faltasPorSancion = 0; // absences one count of lateness is worth: half a day is 0.5
    int conceptoFaltas = 0;
    int conceptoFaltasSeptimo = 0;
    bool contarVariosRetardos = false;
    bool omitirBajas = false;
    bool ignorarHorasProduccion = false;
    bool ignorarFaltaEnDia = false;
    int diaIgnorarFalta = 6; // 1 Monday .. 7 Sunday
    bool ignorarRetardoMayor = false; // ONLYMENOR
    bool horasExtrasEnBaja = false;   // HEXTRABAJA
    QString codigoPorDia;             // memo ARCH_PRENO
    QString codigoDespuesEmpleado;    // memo ARCH_FIN
    // The real hours of a day lose the time spent outside between the first entry and exit (the
    // audit log's punches); no window box sets it yet, and it is not stored.
    bool restarTiempoFuera = false;

    OpcionesPrenomina() { erroresSeleccionados.fill(true); }
    bool avisoSeleccionado(int tipo) const { return tipo >= 1 && tipo <= kTiposAviso && erroresSeleccionados[tipo - 1]; }
};

// ---- Stored formats ----
// REP_PRENOM: 13 fields joined by "|".
QString componeRepPrenom(const OpcionesPrenomina& o);
// Restores fields 1 to 6 and 10 to 13; a blank row restores nothing. The print flag of field 5
// is not restored: the window always opens with printing on.
void aplicaRepPrenom(const QString& valor, OpcionesPrenomina& o);
// REP_PREERR: character n "N" when warning kind n is left out, else "S".
QString componeRepPreErr(const OpcionesPrenomina& o);
void aplicaRepPreErr(const QString& valor, OpcionesPrenomina& o);
// IGNORAFALTA: "1|6" = ignore absences on Saturdays.
QString componeIgnoraFalta(const OpcionesPrenomina& o);
void aplicaIgnoraFalta(const QString& valor, OpcionesPrenomina& o);

// The options as the window opens them from the settings rows (company-wide) and memo rows.
// tipoNomina, the dates and the lists that depend on the period are left to the period display.
OpcionesPrenomina leerOpciones();
// What the run writes at its start (PERMODIF, PREFIRMAS, IGNORAFALTA, HEXTRABAJA) and at its end.
void guardarOpcionesInicio(const OpcionesPrenomina& o);
void guardarOpcionesFin(const OpcionesPrenomina& o);
// Written at once when the box is clicked.
void guardarComentarios(bool agregar);
// The save buttons of the two script tabs.
bool guardarCodigoPorDia(const QString& texto);
bool guardarCodigoDespuesEmpleado(const QString& texto);

// ---- Fixed list contents ----
struct ItemLista {
    QString texto;
    int valor = 0;
    bool operator==(const ItemLista& o) const { return texto == o.texto && valor == o.valor; }
};
// Payroll types in use by the company setting ITPTIP ("S" at position n for type n).
std::vector<ItemLista> itemsTipoNomina(const QString& itptip);
std::vector<ItemLista> itemsOrden();
std::vector<ItemLista> itemsImprimirEmpleados();
std::vector<ItemLista> itemsDiaSemana();
// December is offered for the year before the working year.
std::vector<ItemLista> itemsPremioEspecialMes(int anioTrabajo);
std::vector<ItemLista> itemsTipoTarjeta();
// The 22 warning kinds, row n for kind n.
const QStringList& textosErrores();

// ---- Window state ----
struct RedondeoPrenomina {
    int modo = 0;
    double limite1 = 0;
    double limite2 = 0;
};

struct PeriodoPrenomina {
    bool encontrado = false;
    int actual = 0;          // PeriodoActual
    QString nombre;
    QDate inicio, fin;       // the calculation period shown
    bool puedeModificar = false; // payroll types 2 to 5
    int dias() const { return inicio.isValid() && fin.isValid() ? int(inicio.daysTo(fin)) + 1 : 0; }
};

struct EstadoPrenomina {
    int conceptoDestajo = 0;
    bool usaDesglose = false;
    bool filtroExterno = false;
    // Half vacation days are asked for only at one installation, told by its street; this build
    // knows no such street, so it stays off (as the older window has it).
    bool medioDiaVacaciones = false;
    PeriodoPrenomina periodo;
    RedondeoPrenomina redondeo;
    // Payroll companies by number 1..99 (index 0 unused); the password stays as stored.
    struct EmpresaNomina {
        personnel::EmpresasNomina::Empresa datos;
        bool cargada = false;
    };
    std::vector<EmpresaNomina> empresasDeNomina;
};

// The periods of a payroll type for the vacation-roster list, in number order; type 2 stops
// before the first period above 24. Empty after a failed read (reported).
std::vector<ItemLista> LlenaPeriodos(int tipoNomina);
// Entries 1..99, filled for the companies that exist.
std::vector<EstadoPrenomina::EmpresaNomina> CargarEmpresaNomina();
// HEPRE_REDO and, when it is on, the two limits of HEPRE_REDOA "a|b"; fewer than two items
// are reported and the missing limits stay 0.
RedondeoPrenomina cargaRedondeo();
// One of the two additional-data selection lists (k 1 or 2): without the CATADICk setting row
// the list stays as it is; a blank caption disables it; otherwise "No definido" (0) and the
// catalogue's values of that kind in key order.
struct ListaAdicional {
    bool cambia = false;
    bool habilitada = false;
    QString titulo;
    std::vector<ItemLista> items;
};
ListaAdicional CargaAdicionales(int k);
// Any departmental breakdown row; false when the read failed (reported).
bool UsaDesglosePorDepto();
// The calculation period of the session's current period of the type: the period's own dates,
// and for types 2 to 5 the stored calculation dates that are set and differ.
PeriodoPrenomina periodoDeCalculo(tCatPeriodos& periodos, int tipoNomina);
// Everything the window prepares at opening for a payroll type.
EstadoPrenomina preparaEstado(tCatPeriodos& periodos, int tipoNomina);
// The payroll type the window opens with: the stored one when the company uses it, else the
// first in use; the session's current type when none is stored or none is in use.
int tipoNominaInicial(int guardado, const QString& itptip);
// The period's dates and the next period for the vacation roster, into the options.
void aplicaPeriodo(const PeriodoPrenomina& p, OpcionesPrenomina& o);

} // namespace kv::payroll
