#pragma once
// In-memory copy of [Catalogo Centros de Costos]: cost centres (level 1) and their departments
// (level 2 and up), with the entries the session user may see.
#include <QList>
#include <QString>

class tCacheCCostos {
public:
    struct Entrada {
        QString CCTO_ID;        // key, left-aligned in 8 characters
        int NIVEL = 0;
        QString ICDNOM;
        int IDTURNO = 0;
        long ICSUP1_CVE = 0, ICSUP2_CVE = 0, ICSUP3_CVE = 0;
        QString ICDIADESC;      // 7 "S"/"N" characters, Monday first
        bool CDESCVARIABLE = false;
        QString sTurnos;        // CTURNOS2, or CTURNOS when CTURNOS2 is blank
        bool CDESCFLOTANTE = false;
        QString CSUPERVI;       // "S" at the position of each user who may see it
        int CPRODPER = 0;
        int CROLCVE = 0;
        long cc = 0;            // cost centre and department cut out of the key
        long dep = 0;
        bool CAUTORIZADO = false;
    };

    // Loads the catalogue in key order; then marks the session user's entries. False on a
    // reported read failure.
    bool Leer();
    // Finds the pair (department 0 = the cost centre itself) and makes it current. With
    // mostrarMensaje a missing pair is reported in a message box.
    bool Buscar(long cc, long dep, bool mostrarMensaje = false);
    // Marks each department entry the user may see (user 1 sees all).
    void CargaPermisos(long usuario);

    int count() const { return int(m_rows.size()); }
    // The user whose rights CargaPermisos marked last (-1 when none).
    long permisosDe() const { return m_permisosDe; }
    const QList<Entrada>& entradas() const { return m_rows; }

    // The current entry (after a successful Buscar).
    QString m_CCTO_ID;
    QString m_ICDNOM;
    QString m_sNomCompleto;     // cost centre's name, " - ", the department's name
    QString m_ICDIADESC;
    bool m_DESCANSOVARIABLE = false;
    bool m_DESCANSOFLOTANTE = false;
    QString m_sTurnos;          // character k "S" when shift k may be used
    int m_IDTURNO = 0;
    long m_ICSUP1_CVE = 0, m_ICSUP2_CVE = 0, m_ICSUP3_CVE = 0;
    int m_CPRODPER = 0;
    int m_CROLCVE = 0;
    int m_NIVEL = 0;
    bool CAUTORIZADO = false;

private:
    void limpiarActual();
    QList<Entrada> m_rows;
    long m_lastCc = -1, m_lastDep = -1;
    long m_permisosDe = -1;
};

// The shared cost-centre cache of the session (rights checks, look-ups of the windows).
tCacheCCostos& CacheCCostos();
