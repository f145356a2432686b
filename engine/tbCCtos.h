#pragma once
// Cost-centre rows as the punch processor reads them: rest mask and flags, the cost centre's
// shift for a punch and that punch's work date, the late-exit cap. Rows are read once per
// instance and kept.
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>

class cHorario;

class tbCCtos {
public:
    explicit tbCCtos(cHorario* horario = nullptr) : m_horario(horario) {}
    void setHorario(cHorario* h) { m_horario = h; }
    // True when the pair is in the catalogue; with a valid punch the shift is chosen for it.
    bool Buscar(int ccto, int depto, const QDateTime& checada = QDateTime(), bool flag = false);
    // CCTO_ID of a pair by the company's cost-centre format ("99 99" when blank).
    static QString clave(int ccto, int depto, const QString& formato);

    QString ICDIADESC;
    QString ICDNOM; // the pair's name
    bool bDescansoVariable = false;
    bool bDescansoFlotante = false;
    int IDTURNO = 0;
    QDate FECHA_ENT;
    bool CTOPECHECADA = false;
    int CTOPEMINUTOS = 0;
    QString m_sTurnos;

private:
    struct Fila {
        QString diaDesc, turnos, nombre;
        bool variable = false, flotante = false, tope = false;
        int idTurno = 0, topeMin = 0;
    };
    bool cargar();
    cHorario* m_horario = nullptr;
    QHash<QString, Fila> m_filas;
    bool m_cargado = false;
    QString m_formato;
};
