#pragma once
// Filters and order of the report of employees not enrolled on a clock; the comparison against
// the clock's users runs when the user accepts.
#include <QDialog>
#include <QStringList>
#include <QVector>

class nButton;
class nLabel;
class nText;

namespace kv::devices {

class REP_EMPSINHUELLA : public QDialog {
    Q_OBJECT
public:
    REP_EMPSINHUELLA(const QVector<QString>& usuarios, qint32 cuenta, const QString& reloj, QWidget* parent = nullptr);
    // Shows the dialog modally; resultado receives the employees not on the clock. True when
    // the user cancelled.
    static bool Doit(const QVector<QString>& usuarios, qint32 cuenta, QStringList& resultado, const QString& reloj,
                     QWidget* parent = nullptr);

    // 0 accept, 1 cancel.
    void nButton1_Click(int index);
    const QStringList& resultado() const { return m_resultado; }
    bool cancelado() const { return m_cancelado; }

    nText* txtDesglose; // order
    nText* nText2;      // status
    nText* stxt[10];    // selection texts 2..7 and 9
    nLabel* lblReloj;
    nButton* nButton1[2];

private:
    QVector<QString> m_usuarios;
    qint32 m_cuenta = 0;
    QStringList m_resultado;
    bool m_cancelado = true;
};

} // namespace kv::devices
