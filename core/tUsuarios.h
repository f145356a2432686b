#pragma once
// The session user: the user logged in on this workstation with rights, payroll filter, current
// periods and the sign-in row and record locks in [USUARIOS LOCKS]. One instance: Usuario().
#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <functional>

class nConnection;

class tUsuarios {
public:
    static constexpr int kTiposNomina = 5; // payroll types 1..5

    qint16 USER_ID = 0;
    qint16 TIPO = 0;                // 1 = supervisor-type user
    QString NOMBRE;
    QString PERMISOS;               // one character per right; "N" denies it
    QString NOMINA_FILTRO;          // payroll types the user is limited to (selection text)
    bool swNominaFiltro = false;
    QString PERMISOS_FILTRO;        // movement kinds the user may capture; blank = all
    qint32 ULTIMO_EMPLEADO = 0;
    bool AplicaPermisosEnGeneral = false; // the cost-centre restriction applies
    bool CONCAUMENTA = false;       // the payroll concepts use the extended numbering
    QString ComputerName;           // this workstation
    // Longest name a server session keeps (PostgreSQL's application_name).
    static constexpr int kNombreSesion = 63;

    // Opens the session of a user: reads the user's row, the user names, the periods and writes
    // the sign-in row. With user 0 it only reloads the installation record and the company's
    // settings, and opens no session. False when the user does not exist or a read failed.
    bool USUARIO_OPEN(int userId);
    // Removes this session's sign-in row and record locks and forgets the user.
    void USUARIO_CLOSE();
    bool abierto() const { return m_open; }

    // Right n (1-based): false only when character n of PERMISOS is "N".
    bool Permiso(int n) const;
    // Whether the user may open the program id (not listed in the user's MENUS).
    bool MenuPermitido(const QString& programId) const;
    // Whether the user may see the payroll type (always without a payroll filter).
    bool Acceso(double nomina) const;
    // The user's two stored selections, the columns NOMINA_FILTRO and PERMISO_FILTRO, and the
    // name a message gives each.
    enum Filtro { FiltroNominas, FiltroPermisos };
    static const char* columnaFiltro(Filtro f);
    static QString nombreFiltro(Filtro f, int userId, const QString& nombre);
    // The message naming the user's filter that is no selection and what it keeps from him
    // meanwhile (a filter of rights that cannot be read grants nothing); empty when both read.
    QString filtroIlegible() const;
    // Name of a user of the company (-1: the session user); "" for a number with no user.
    QString USER_NAME(int userId = -1) const;

    // Employee restrictions of a supervisor-type user, as SQL conditions on the employee file;
    // empty for an unrestricted user.
    QString PermisosSupevisores() const { return m_permisosSupervisores; }
    QString PermisosSupevisoresEmpleados() const;

    // Whether the employee is the one this user may not modify. Called with 0, the argument
    // receives that employee's number (0 when none) and the result is false.
    bool EmpleadoBloqueado(qint32& employee) const;

    // Current periods of the session, per payroll type 1..5.
    qint16 NOMINA_IPNO(int tipo) const;
    void SET_IPNO(int tipo, int value);
    qint16 NOMINA_IPYEAR(int tipo) const;
    void SET_IPYEAR(int tipo, int value);
    qint16 IPNOMAX(int tipo) const;
    qint16 NOMINA_PROCESO() const { return m_ip[0]; }
    void SET_NOMINA_PROCESO(int tipo) { m_ip[0] = qint16(tipo); }
    void SET_PROCESO_CLAVE(int tipo) { SET_NOMINA_PROCESO(tipo); }
    // The period data as stored in IPDATA: seven two-digit and five four-digit numbers.
    QString IPDATA() const;
    void setIPDATA(const QString& data);
    // Writes the period data to the user's row; a failed write is ignored.
    void Update();

    // Record locks: true when this session holds the lock (taken now or before); false when
    // another session holds it, whose user name and workstation go to holder.
    bool BloqueaRegistro(const QString& lock, QString* holder = nullptr);
    void LiberaRegistro(const QString& lock);

    // Passwords: [USUARIOS DERECHOS].pass holds a salted hash; typed passwords are verified
    // against it, never compared with a stored text.
    static bool TieneClave(int userId);               // the user has a password set
    static bool VerificaClave(int userId, const QString& typed);
    static bool GuardaClave(int userId, const QString& password);

    // Re-applies the rights to the process menu (the main window installs how).
    void ModificaMenu();
    static void setModificaMenuHook(std::function<void()> hook);
    // Extra reloads run by USUARIO_OPEN(0) and the login (company settings, caches...).
    static void setRecargaHook(std::function<void()> hook);
    // What keeps something for one session alone (passwords opened for it) registers here how
    // to forget it: called at sign-out and when a user signs in, in this or another company.
    static void alTerminarSesion(std::function<void()> olvida);

private:
    void limpiar();
    bool leerNombres(nConnection& c);
    void leerPeriodosMaximos(nConnection& c);
    void leerSupervisores(nConnection& c);

    bool m_open = false;
    qint32 m_bloqueado = 0;
    QString m_permisosSupervisores;
    QStringList m_menusNegados;
    QHash<int, QString> m_nombres;
    int m_maxUserId = 0;
    std::array<qint16, 7> m_ip{};                    // 0 payroll type in process, 1..5 periods
    std::array<qint16, kTiposNomina + 1> m_year{};   // 1..5 years
    std::array<qint16, kTiposNomina + 1> m_ipMax{};  // 1..5 highest period numbers
};

// The session user of the program.
tUsuarios& Usuario();
