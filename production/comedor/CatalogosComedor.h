#pragma once
// The canteen catalogues' work without their windows: the program users a concessionaire may
// take, the checks made before a save and the printed lists.
#include <QList>
#include <QString>

class nConnection;

namespace kv::production::comedor {

struct UsuarioComedor {
    qint64 id = 0;
    QString nombre;
};

// Users that no concessionaire lists, active or not.
QList<UsuarioComedor> UsuariosDisponibles(nConnection& c);
// The users of a stored CON_Usuario list; its elements are read as numbers before they reach SQL.
QList<UsuarioComedor> UsuariosDe(nConnection& c, const QString& lista);

// The message of a refused save; empty when the values may be saved.
QString ValidaConcesionario(qint64 clave);
QString ValidaSubsidio(const QString& tipo, double valor);

void ReporteConcesionarios(nConnection& c);
void ReportePlatillos(nConnection& c, int concesionario);
void ReporteSubsidios(nConnection& c);

} // namespace kv::production::comedor
