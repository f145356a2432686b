#pragma once
// The database run of the payroll synchronisation: for each payroll company of the company
// catalogue, open its payroll database and copy its catalogues, employees, concepts, payroll
// types and settings into the company database through the payroll table writer, then rebuild
// the periods with their offsets. No window needed: the synchronisation window hands the options
// in and shows the summary lines through the two callbacks.
#include "payroll/sync/EscritorTablas.h"

#include "controls/nConnection.h"
#include "core/FiltroEmpleados.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace kv::payroll {

// One payroll company to synchronise (the password as stored: sealed).
struct EmpresaCorrida {
    int clave = 0;
    QString nombre;
    QString tipoBd;   // "A" database file, anything else a database server
    QString nomina;   // file path ("A") or database name
    QString servidor; // "host" or "host:port"
    QString usuario;
    QString passwordGuardado;
    bool fallo = false;
    QString estatus;  // "Importando", "Ok", "listo", "Error"
};

// The options of the window's "Configuración" and "Períodos" tabs.
struct OpcionesCorrida {
    bool soloEmpleados = false;        // "Importar sólo el catálogo de empleados."
    bool soloVigentes = true;          // "Importar sólo empleados vigentes."
    // Selections of NNOMI, NCCTO, NDEP, NCL, NTURNO, NPUESTO_NO (the normalised texts come back).
    std::array<QString, 6> filtros;
    int periodo = 0;                   // 0 all, 1 weekly (NNOMI 1000-1999), 2 biweekly (2000-2999)
    QDate bajasDesde;                  // terminated employees from this termination date on
    QString adicionales;               // employees read whatever the filters say
    // Weekly, biweekly, special: offset days, period length and label of the rebuilt periods.
    std::array<double, 3> desfase{};
    std::array<int, 3> dias{};
    std::array<QString, 3> prefijo;
};

// One line of the summary grid.
struct LineaResumen {
    QString titulo;
    ContadoresNomina cuentas;
};

class CorridaBase {
public:
    // The options as the window last stored them (settings UEXP_* and REGISTRO IMP_*; a blank
    // IMP_VIGKronvale reads as checked).
    static OpcionesCorrida leerOpciones();
    // Stores the employee filters as company settings and tells the other workstations.
    static void GrabarFiltros(const OpcionesCorrida& o);

    // The companies offered: every row of [CATALOGO EMPRESAS]; on a server company database the
    // file companies are left out (edition 31 keeps them).
    static QList<EmpresaCorrida> cargarEmpresas(bool* ok = nullptr);

    // The run over every company; the closing message and the process-log row as the run ends.
    // False when it did not run to its end (no companies, or a company refused and the user
    // chose to stop).
    bool ImportarBd();

    QList<EmpresaCorrida> empresas;
    OpcionesCorrida opciones;
    bool cancelar = false;           // set by the window's cancel button
    // The outcome of the last run: 0 success, 1 cancelled, 2 with errors.
    int resultado = 0;
    QList<LineaResumen> resumen;
    QStringList errores;             // the run's error list ("Ver errores")
    // Called when a summary line is added and when its counts change (the window repaints and
    // lets pending events run, so that its cancel button is seen).
    std::function<void(const LineaResumen&)> agregaInfo;
    std::function<void(const LineaResumen&)> actualizaInfo;

    // The importers, for one open payroll database (also called by the run). Each returns false
    // after a failure (reported; its table rolled back).
    bool ImportarEmpleados();
    bool ImportaEmpleadosdatosAdicionales();
    bool ImportarNominas();
    bool ImportarConceptos(bool incremento);
    bool ImportarConfiguracion();
    bool ImportarPeriodos();
    bool ImportarPuestos();
    bool ImportarCentros();
    bool ImportarContratistas();
    bool ImportarBasesPorAntiguedad();
    bool ImportarClases();
    bool ImportarAdicionales();
    bool ImportarTabulador();
    bool ImportarVacacionesSaldos();

    // The payroll database being read and the writer the importers share.
    nConnection nomina;
    EscritorTablas escritor;
    EmpresaCorrida* actual = nullptr;

private:
    using Fila = std::function<QStringList(const nRecordset&)>;
    bool importa(const QString& rutina, const QString& titulo, const QString& sql, const QString& destino, bool vaciar,
                 const Fila& fila, const QString& corriendo, const QString& estatus, const QString& tituloFinal,
                 const QString& tituloError, bool cancelaEntreFilas = false, const std::function<bool(const QStringList&)>& omitir = {},
                 const QVariantList& valores = {});
    // The employee boxes read into the filters (the texts written back cleaned); false at the
    // first text a box refuses.
    bool leerFiltros(kv::FiltroEmpleados& filtro, kv::FiltroEmpleados& adicionales);
    bool abrirEmpresa(EmpresaCorrida& e, bool& seguir);
    void copiaAjustes(bool& incremento);
    void error(EmpresaCorrida& e, const QString& texto);
    LineaResumen& linea(const QString& titulo);
    void refresca();
    void recalculaTipos();
    void guardaOpciones();
};

// What the synchronisation window calls for its database tab: the companies of the catalogue, the
// run with the options given, then the filters stored. The window passes its callbacks and its
// cancel flag through the run object it keeps while the run goes.
bool iniciarCorridaBase(CorridaBase& corrida, const OpcionesCorrida& opciones);

// Puts the run behind the synchronisation window's database tab: its company grid when it opens,
// and the run with the options of its boxes.
void instalaCorridaBase();

} // namespace kv::payroll
