#pragma once
// A look read from its file, and a group of looks (a folder).
#include "RVCore/Protocols/RVPresetModelProtocol.h"

class RVPresetModel final : public RVPresetModelProtocol {
public:
    // Null when the file is not a look. Cached resources outside the look's group folder are dropped.
    static std::shared_ptr<RVPresetModel> read(const QString& path, const QString& groupIdentifier, const QString& groupFolder,
                                               bool inContainer, bool favorite);

    QString uuid() const override { return m_uuid; }
    QString name() const override { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QString groupIdentifier() const override { return m_group; }
    QString path() const override { return m_path; }
    double amount() const override { return m_amount; }
    void setAmount(double amount) override;
    bool isFavorite() const override { return m_favorite; }
    void setFavorite(bool favorite) { m_favorite = favorite; }
    bool isInContainersGroup() const override { return m_inContainer; }
    QVariantList layersInfo() const override;
    void setLayersInfo(const QVariantList& layers) { m_dict.insert(QStringLiteral("AdjustmentLayers"), layers); }
    QVariantMap serialize() const override;
    bool isAssociatedWithUUID(const QString& uuid) const override;

    // What the look file holds: the look dictionary plus "UUID", "Name", "Amount".
    QVariantMap fileDictionary() const { return m_dict; }

private:
    QString m_uuid, m_name, m_group, m_path;
    double m_amount = 1;
    bool m_favorite = false;
    bool m_inContainer = false;
    QVariantMap m_dict;
};

class RVPresetGroup final : public RVPresetGroupProtocol {
public:
    RVPresetGroup(QString identifier, QString name, bool editable, QString path)
        : m_identifier(std::move(identifier)), m_name(std::move(name)), m_editable(editable), m_path(std::move(path)) {}
    QString identifier() const override { return m_identifier; }
    QString name() const override { return m_name; }
    bool editable() const override { return m_editable; }
    QString path() const override { return m_path; }
private:
    QString m_identifier, m_name;
    bool m_editable;
    QString m_path;
};
