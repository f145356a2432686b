#pragma once
// The kiosk databases read directly: the vacation and incidence requests authorised for the
// current pay period in every kiosk company, applied to the company database and marked applied
// in the kiosk; and the supervisor assignments exchanged with a CSV file. Window-free.
#include "devices/kiosko/EmpresasKiosko.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

namespace kv::kiosko {

struct Solicitud {
    long empleado = 0;
    QString nombre;
    QDate fecha;
    double unidades = 0;
    QString texto;
    long concepto = 0;
    bool seleccionado = true;
    QString empresa;
    long empresaClave = 0;
    long idUsuario = 0, idIncidencia = 0, periodo = 0; // the request in the kiosk
    bool aplicada = false;
};

class SincronizaKiosko {
public:
    // The pay period: the user's current one of the first payroll type that has one.
    int tipo = 0, ipno = 0, anio = 0;
    QDate inicio, fin;
    bool cargarPeriodo();

    // Settings: the three special concepts and the table concept → permit of PCGKIOSKO.
    long retardoJustificado = 0, omisionEntrada = 0, faltaSancion = 0;
    QMap<long, long> permisos;
    void leerConceptos();

    // Reads the authorised requests of every kiosk company (vacaciones or incidences) into
    // solicitudes; with marcar instead marks as applied (ESTADO 4) the requests this object
    // applied without error. The count of requests taken (or marked).
    int TraspasaIncidencias(bool vacaciones, bool marcar);
    QList<Solicitud> solicitudes;

    // Applies the selected requests; false when a configuration message stopped it.
    bool AplicarVacaciones();
    bool AplicarIncidencias();
    // Requests applied: their sanctions call the conflicting-days check.

    // Supervisor file: export of the kiosk users with a supervisor; import of a file (the
    // count of lines imported, -1 when refused).
    bool exportaSupervisores(const QString& archivo);
    int importaSupervisores(const QString& archivo);
    // The connection of KI_CONTROL for the supervisor exchange.
    static EmpresaKiosko conexionControl();

private:
    QString sqlFecha(const nConnection& c, const QDate& d) const;
};

} // namespace kv::kiosko
