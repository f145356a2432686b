#pragma once
// Program-wide state of the clock code: the current clock, the console's logs and the serial
// device mapping.
#include "core/Globales.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace Relojes {

// Kind and key of the clock being worked on (set when a clock's driver is configured or tested).
extern int gRelojTipo;
extern quint8 gRelojClave;
// "Mostrar mensajes" of the console: the HandPunch driver traces its calls into the log.
extern bool gMostrarMensajes;

// The console's collection log (tab "Eventos") and error log (tab "Detalles de recolección").
// They exist whether or not the console is shown, so drivers and unattended runs always log.
Globales::LogBox* Rich1();
Globales::LogBox* Rich2();

// Serial port n (1 = COM 1) as a device path: the setting RELOJ_TTY, where %1 is the
// zero-based port index, "/dev/ttyS%1" by default. There is no port 0: it gives no path, so a
// clock without a port fails to connect instead of opening COM 1.
QString ttyPath(int port);
// The serial port a HandPunch driver is given for its row's port value. The row keeps the port
// list's value (0 = COM 1 ... 7 = COM 8); the drivers take the COM number, as ttyPath does.
qint16 puertoHandPunch(long valorLista);

// Edition code of the open company (0 = the standard product).
int edicion();

// Communication key of the ZK clocks of edition 751 (a stored secret; the clocks of that
// edition come configured with the default).
QString claveComunicacionZk();

// Password written for STA-2 clock users that have none of their own (a setting).
QString passwordSta2();

// Kind names as the console shows them.
QString nombreTipo(int kind);

} // namespace Relojes

namespace Relojes {

// The key of a new clock of a kind: one above the highest (1..max, max 0 = 99), else the first
// gap; an invalid QVariant when none is free.
QVariant ClaveNuevaRelojes(const QString& campo, const QString& tabla, quint8 tipo, long maximo);
// Inserts (nuevo) or updates the clock row of key and kind; true when the statement ran.
bool AgregarReloj(quint8 clave, quint8 tipo, const QString& descripcion, const QString& datos, bool nuevo,
                  const QString& sqlData);

// Secrets of the clock code kept in settings rows, sealed with the installation key. A row
// holding an old clear value still reads; blank gives the default.
QString secreto(const QString& clave, const QString& porOmision = QString());
bool guardarSecreto(const QString& clave, const QString& valor);
// A password kept inside a "|"-separated settings text or clock row (Rel_Datos field 1): sealed
// now; older texts may still hold it in clear.
QString passwordGuardado(const QString& campo);
QString guardarPassword(const QString& clear);
// A clock user's password as TEMPLET keeps it (sealed) back in clear; older rows hold ZK
// passwords in clear and STA-2 passwords scrambled under an empty key.
QString passwordPlantilla(const QString& guardado, int tipo);
// The password of a ZK clock's SQL punch source: sealed, or scrambled by older versions.
QString passwordFuenteSql(const QString& campo);

} // namespace Relojes

namespace Relojes {

// One clock row as its configuration window edits it (Rel_Datos split into its fields).
struct ConfigReloj {
    int tipo = 0;
    quint8 clave = 0;
    QString descripcion;
    QString serie;          // field 0 of kinds 5, 7 and 8
    QString password;       // field 1: the communication password as typed (digits); sealed in the row
    int puerto = 1;         // HandPunch field 0 (0 = COM 1); other kinds field 2 (1 = COM 1)
    int velocidad = 9600;
    QString ip;
    QString espera;         // HandPunch field 3: seconds, empty = no wait
    long limite = 0;        // record limit (field 5)
    bool borrar = false, comedor = false, multimedia = false, rostro = false, soloKiosko = false, importarKiosko = false,
         conexionSql = false;
    QStringList sql;        // ZK SQL source, 9 fields, password in clear
};

// Reads the clock of that kind and key; false (and c prepared as a new clock) when none.
bool LeerConfigReloj(int tipo, quint8 clave, ConfigReloj& c);
// Rel_Datos of the row, in the field order of its kind (the password sealed).
QString DatosConfigReloj(const ConfigReloj& c);
// Rel_SQLData of a ZK row (password sealed); empty for the other kinds.
QString SqlDataConfigReloj(const ConfigReloj& c);
// Refuses, with a message, a row whose texts would break its "|"-separated fields or its columns.
bool RevisarConfigReloj(const ConfigReloj& c);
// Saves the row (insert when nuevo). A failure is reported by the error reporter and the caller
// keeps its edits.
bool GuardarConfigReloj(const ConfigReloj& c, bool nuevo);

// What applying a HandPunch user's rejection threshold came to.
enum ResultadoLimite {
    LimiteSinReloj,    // no clock chosen
    LimiteSinUsuario,  // no user chosen
    LimiteInvalido,    // outside 40..200 and not 0
    LimiteSinConexion, // the reader did not answer
    LimiteFallo,       // the reader refused (or does not have the user)
    LimiteListo
};
// Refuses what the window refuses (with its message), then connects a new HandPunch driver to the
// catalogue's clock and sets the threshold. antesDeConectar runs once the checks passed.
ResultadoLimite AplicarLimiteRechazo(quint8 reloj, qint64 empleado, int limite,
                                     const std::function<void()>& antesDeConectar = {});

} // namespace Relojes
