#pragma once
// The company work of the frame, without windows: creating a company database, opening a
// company through the connection control, checking its installation record, logging a user
// in and out.
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class nAdo;
class nConnection;
class clsIni;

namespace Empresas {

// An entry of the company menu, as the wizard fills it.
struct Datos {
    QString nombre;
    QString grupo;
    int servidor = 1;      // 1 SQLite file, 0 PostgreSQL server
    QString ubicacion;     // PostgreSQL: "host[:port]"
    QString baseDatos;     // SQLite: file path ("" = a file named after the company in the data folder);
                           // PostgreSQL: database name
    QString usuario;       // PostgreSQL login
    QString clave;         // PostgreSQL password (memory only; sealed in the menu file)
    int edicion = 0;       // a new company's customer edition (0: standard; the named customers' comes from the name)
};

// The SQLite file a new company gets when none is given.
QString archivoPorOmision(const QString& companyName);
// A PostgreSQL database name made of the company name (lower case letters, digits, "_").
QString basePorOmision(const QString& companyName);

// Creates the company database with every table of the catalogue, its installation record and
// the first administrator (user 1); on any failure nothing is left behind. An existing company
// (a file or database with its installation record) is left exactly as it is and *existente
// says so: another workstation joins it that way. An empty PostgreSQL database made by the
// server's administrator is filled; any other existing file or database is refused by name.
// The resolved database goes back into d.baseDatos.
bool CrearBase(Datos& d, const QString& adminName, const QString& adminPassword, QString& error, bool* existente = nullptr);
// Creates (or finds, as above) the company and adds the entry to the menu (saved). A database
// the menu already lists is refused.
bool AgregarEmpresa(clsIni& menu, Datos& d, const QString& adminName, const QString& adminPassword, QString& error,
                    bool* existente = nullptr);

// Sets the control's connection properties from menu entry i.
void Configurar(nAdo& ado, const clsIni& menu, int index);
// Opens the connection; on failure waits through the countdown and tries again, as long as
// esperar (seconds) answers true. The control becomes the company connection.
using Espera = std::function<bool(int seconds, const QString& error)>;
bool Conectar(nAdo& ado, int intentos, int segundos, const Espera& esperar, QString& error);
void Desconectar(nAdo& ado);

// Reads the installation record after the connection opened. Offers the repair when the
// version differs (the login goes on either way). False, with the message shown, when there is
// no record or it holds no company name: the login stops.
bool RevisarInstalacion();
// What the repair offer runs when the user accepts (the maintenance area installs it).
void setReparacion(std::function<void()> repair);

// At a login with economic time in use (USARTEC) the daily grant runs at most once per calendar
// day: when TECOULT holds no date or one before today, today is stored there first and then the
// grant runs (the economic-time area installs it). True when the grant was due.
bool TiempoEconomicoDelDia(const QDate& hoy = QDate::currentDate());
void setTiempoEconomico(std::function<void()> grant);

// Adds the tables and columns the program's catalogue has and the database lacks.
bool ActualizarEsquema();

// The users of the company (number, name), for the login.
QList<QPair<int, QString>> Usuarios();

enum class Resultado { Ok, ClaveIncorrecta, SinUsuario, Error, Espera };
// Verifies the password, adds the missing tables and columns, and opens the user's session.
// Failed sign-ins are counted per user and workstation in the company database; from the third
// one in a row the next try waits (5 s, doubling each time, at most 5 min): until then the
// password is not even checked (Espera, with the seconds left in segundosEspera).
Resultado IniciarSesion(int userId, const QString& password, int* segundosEspera = nullptr);
// The seconds the user must wait at this workstation before trying again (0: may try now).
int EsperaSesion(int userId);
// The wait after n failures in a row.
int EsperaTrasFallos(long fallos);
// The clock the count uses (tests move it instead of sleeping).
void setRelojSesion(std::function<QDateTime()> reloj);
// Writes the user's periods and ends the session (sign-in row and locks removed).
void CerrarSesion();

} // namespace Empresas
