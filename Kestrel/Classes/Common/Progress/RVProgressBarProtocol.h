#pragma once
// A bar that the background progress drives.
class RVProgressBarProtocol {
public:
    virtual ~RVProgressBarProtocol() = default;
    virtual void startProgress() = 0;
    virtual void stopProgress() = 0;
    virtual double progress() const = 0;
    virtual void setProgress(double progress) = 0;
};
