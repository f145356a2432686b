#pragma once
// The connected-users panel: the other workstations signed in to the company database.
#include <QList>
#include <QString>
#include <QTimer>
#include <QWidget>

class QTableWidget;
class nConnection;

class ctl_Usuarios : public QWidget {
    Q_OBJECT
public:
    struct Sesion {
        int usuario = 0;
        QString nombre;   // "Usuario desconocido" when the user row is missing
        QString equipo;
        QString fecha;
        bool cuenta = false; // counted (a known user other than the session's own)
    };
    static constexpr int kMaxRenglones = 99;
    static constexpr int kIntervaloMs = 20000;

    explicit ctl_Usuarios(QWidget* parent = nullptr);

    // Lists the sessions and starts the 20-second refresh.
    void LogStart();
    void logClose();
    int Usuarios() const { return m_count; }
    bool m_bError = false;

    // The sign-in rows of the database, at most 99, with the counted flag set against ownUser.
    static bool Listar(nConnection& c, int ownUser, QList<Sesion>& out);

signals:
    void cambio(int usuarios);

public slots:
    void Refrescar();

private:
    QTableWidget* m_grid = nullptr;
    QTimer m_timer;
    int m_count = 0;
};
