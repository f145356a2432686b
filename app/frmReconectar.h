#pragma once
// The reconnect countdown: shown while the company database cannot be opened; when the count
// reaches zero the connection is tried again, Cancel gives up.
#include <QDialog>
#include <QTimer>

class QLabel;

class frmReconectar : public QDialog {
    Q_OBJECT
public:
    frmReconectar(int seconds, const QString& error, QWidget* parent = nullptr);
    // True when the count ran out (try again), false when the user cancelled.
    static bool Esperar(int seconds, const QString& error);

private:
    void tick();
    QLabel* m_label;
    QString m_error;
    QTimer m_timer;
    int m_left;
};
