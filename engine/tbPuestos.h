#pragma once
// Position rows as the punch processor reads them: rest mask and flags, the position's shift
// for a punch and that punch's work date. Rows are read once per instance and kept.
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>

class cHorario;

class tbPuestos {
public:
    explicit tbPuestos(cHorario* horario = nullptr) : m_horario(horario) {}
    void setHorario(cHorario* h) { m_horario = h; }
    bool Buscar(int puesto, const QDateTime& checada = QDateTime());

    QString m_PDIADESC;
    bool m_PDESCVARIABLE = false;
    bool m_PDESCFLOTANTE = false;
    int m_IDTURNO = 0;
    QDate FECHA_ENT;

private:
    struct Fila {
        QString diaDesc, turnos;
        bool variable = false, flotante = false;
        int idTurno = 0;
    };
    bool cargar();
    cHorario* m_horario = nullptr;
    QHash<int, Fila> m_filas;
    bool m_cargado = false;
};
