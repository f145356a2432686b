#pragma once
// The employee record of [CATALOGO EMPLEADOS] as the employee windows read and save it, with no
// window. The three employee windows share it.
//
// How a window uses it:
//   Empleado emp;                                 // loads its caches once
//   EmpleadoLeido v;
//   emp.Leer(ntrab, v) or emp.LeerFila(row, v);   // the bar's Leer event: existing row, or
//   emp.Nuevo(ntrab, v);                          //   an empty new record
//   ... show v (labels, rest-day boxes and their enabling, flags, photo, additional data) ...
//   EmpleadoEdicion e = EmpleadoEdicion::desde(v); // what was read and is written back
//   e.entradas[col] = {value, changed} for every bound entry; the named members for the rest
//   switch (emp.Grabar(e)) { ... }                // the bar's Grabar event: Cancel unless Grabado
//   // AltaRechazada: re-initialise the bar at CATEMP; SinCentroCostos: focus on the account.
#include "personnel/EmpleadoMovtos.h"

#include "controls/nConnection.h"
#include "core/tCacheAgrupadores.h"
#include "core/tCachePuestos.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>

class tCacheCCostos;

namespace kv::personnel {

// A value as the window holds it, with its control's changed mark.
struct Campo {
    QVariant valor;
    bool cambiado = false;
};

// The rest-day boxes as the read sets them from NDIASDESC and TURNO_POR.
struct DescansosLeidos {
    std::array<bool, 7> dias{};        // marked boxes, Monday first
    bool ajustados = false;            // TURNO_POR and the catalogue row decided the enabling below
    bool variable = false;             // variable-rest-day state (programmed week by week)
    bool diasHabilitados = false;      // the seven boxes and the variable / floating boxes
    bool botonesHabilitados = false;   // "Agregar", "Modificar", "Eliminar" of the programming grid
};

// What the read step gives the window besides the row its bound controls load.
struct EmpleadoLeido {
    bool existe = false;               // false: an empty new record ("Alta: Registro nuevo")
    long ntrab = 0;
    QString turnoPor;                  // TURNO_POR, upper case
    QHash<QString, QVariant> fila;     // every column of the row, upper-case names
    QString paterno, materno, nombres; // the name split, upper case and trimmed

    // Kept for the save.
    bool retBloqueo = false;           // RET_BLOQUEO as read ("Empleado bloqueado por retardos")
    long retNum = 0;                   // RET_NUM as read
    QString ngrupos;
    QString firD, firI;
    QString datosAdicionales;          // NDATOS_ADICIONALES

    bool agrupadores = false;          // groupers defined: the groupers button is enabled
    std::optional<bool> modificar;     // right 2: whether the bar may modify; none: as the window set it
    QString etiquetaCcto, etiquetaDepto; // "Ccto: " / "Depto: " and the names; empty when not found
    QString opcDias;                   // " " on a new record
    bool huellaDerecha = false, huellaIzquierda = false; // FIRD / FIRI enrolled
    QString cuenta;                    // NCCTO and NDEP as the account entry shows them ("01 02")
    bool baja = false;                 // "BAJA" shown
    DescansosLeidos descansos;
    bool noValidar = false, turnoEmpleado = false, noEnviar = false, hextrasCfg = false, hrasTurno = false;
    long hextrasTope = 0;
    QColor colorEmpresa;               // background of the company label
    bool turnos23Habilitados = false;  // "Turno de asist. 2" and "3"
    // Seniority from inicio to fin (fin invalid: today); inicio invalid: no seniority shown.
    QDate inicioAntiguedad, finAntiguedad;
    std::array<int, 5> adicionales{};  // the five additional-data codes
    QString rutaFoto;                  // the photo file ("" without a folder; may not exist yet)
};

// What the save step writes. Bound entries go by column name in entradas; the rest by member.
struct EmpleadoEdicion {
    long ntrab = 0;
    bool esNuevo = false;              // insertion (the bar's esUpdate 1)
    QString titulo;                    // the window's caption, for the cost-centre message

    // Entries bound to a column (NRFC, NCURP, NUMF, NAFIL, NFECA, NNOMI, NFECANT, NFECV,
    // NCONTRATISTA, NNTAR, NSM, NTURNO, NPUESTO_NO, NCL, NEMP, NTrabNOM, NSUP1..3, NPROPS,
    // NEMPFECA, NEMPFECB, NENTNAC, NPUESTO_DESC, NSEXO, NNOVALIDAR, NTURNONOMI, NPERCVE,
    // NTURNOEMPLEADO, NROLCVE, NHEXTRASTOPE, NTERMINAL, OPCDIAS, BorraHuellas, NTURNO2, NTURNO3),
    // any case. An insertion names those given; an update those marked changed.
    QHash<QString, Campo> entradas;

    Campo nombre;                      // "PATERNO/MATERNO/NOMBRES"
    Campo cuenta;                      // the account entry, "01 02"
    std::array<Campo, 7> dias;         // rest-day boxes (bool), Monday first
    Campo hrasTurno, noEnviar, hextrasCfg; // check boxes (bool)
    bool descVariable = false, descFlotante = false;
    bool directivo = false;
    QString ngrupos;
    std::array<Campo, 5> adicionales;  // codes
    std::array<bool, 5> adicionalHabilitado{true, true, true, true, true};
    bool baja = false;                 // "BAJA" shown: an insertion is stored inactive
    // Written only when changed in the window: other processes keep these meanwhile.
    Campo retBloqueo;                  // bool
    Campo retNum;
    Campo saldoHoras;
    Campo firD, firI;
    // As read, to audit a change of the lock or of the lateness count.
    bool retBloqueoLeido = false;
    long retNumLeido = 0;

    QImage foto;                       // a photo taken in the camera window
    bool fotoNueva = false;            // cleared by the save
    Campo politica;                    // hour-policy text (HRSPOLITICA)
    // Saves the window's rest-day programming grid when the rotation did not change.
    std::function<bool()> grabaDiasDesc;

    // The kept values of a read, unchanged.
    static EmpleadoEdicion desde(const EmpleadoLeido& v);
};

enum class ResultadoGrabar {
    Grabado,
    AltaRechazada,     // insertion off a maintenance workstation: nothing written
    SinCentroCostos,   // no cost centre: nothing written, the save is cancelled
    Error,             // the statement failed (reported): the row is as it was
};

class Empleado {
public:
    Empleado();

    // Reads an employee for the window; false (and an empty new record in v) when missing.
    bool Leer(long ntrab, EmpleadoLeido& v);
    // The same from a row the record bar already holds (SELECT * of the employee file).
    void LeerFila(const nRecordset& rs, EmpleadoLeido& v);
    // The empty new record the bar shows for a number not in the file.
    void Nuevo(long ntrab, EmpleadoLeido& v);
    // Checks and writes the row, then its audit rows, the rotation or programming, the photo and
    // the hour policy. e is changed as the window must show it (labour class 0 -> 1, photo flag).
    ResultadoGrabar Grabar(EmpleadoEdicion& e);

    // The maintenance-workstation test (tests replace it).
    std::function<bool()> esEquipoMantenimiento;
    // The save's date and time (tests fix it); invalid: now.
    QDateTime ahora;

    // Rest-day boxes for a row, by TURNO_POR (as the read sets them).
    static DescansosLeidos descansos(const QString& turnoPor, const QString& ndiasdesc, const std::array<bool, 7>& columnas,
                                     bool ndescVariable, long ccto, long dep, long puesto, tCacheCCostos& cctos,
                                     tCachePuestos& puestos);
    // The background of the company label for NEMP (above 6: company 0's).
    static QColor colorEmpresa(long nemp);
    // NDATOS_ADICIONALES: five 4-digit codes.
    static std::array<int, 5> leeAdicionales(const QString& texto);
    static QString escribeAdicionales(const std::array<int, 5>& codigos, const std::array<bool, 5>& habilitado);

private:
    tCachePuestos m_puestos;
    tCacheAgrupadores m_agrupadores;
    QString m_carpetaFotos;
    bool m_carpetaLeida = false;
};

// The employee's rest-day pattern by TURNO_POR ("S" rest, "N" working, Monday first): the
// employee's own for "E" and whenever the cost centre or position is not found; the catalogue's
// for "C" / "P", except that variable rest days keep the employee's own when it holds an "S".
// ndiasdesc becomes the pattern returned.
QString RegresaDiaDesc(QString& ndiasdesc, long ccto, long dep, long puesto, const QString& turnoPor,
                       tCacheCCostos& cctos, tCachePuestos& puestos);

} // namespace kv::personnel
