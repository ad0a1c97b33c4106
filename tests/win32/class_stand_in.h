// Stands in for a COM class, for as long as it lives, in this thread's apartment, where COM looks
// before the registry: each object the program asks of the class is made by make(), and the
// attempts are counted.
#pragma once

#include <atomic>
#include <objbase.h>

class class_stand_in : public IClassFactory {
public:
    explicit class_stand_in(REFCLSID replaced) {
        registered_ = SUCCEEDED(CoRegisterClassObject(replaced, this, CLSCTX_INPROC_SERVER,
                                                      REGCLS_MULTIPLEUSE, &cookie_));
    }
    class_stand_in(const class_stand_in&) = delete;
    class_stand_in& operator=(const class_stand_in&) = delete;
    class_stand_in(class_stand_in&&) = delete;
    class_stand_in& operator=(class_stand_in&&) = delete;
    virtual ~class_stand_in() {
        if (registered_) {
            CoRevokeClassObject(cookie_);
        }
    }
    [[nodiscard]] bool registered() const { return registered_; }
    [[nodiscard]] int attempts() const { return attempts_; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (id == IID_IUnknown || id == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Lives on the test's stack: the counts do not own it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, REFIID id, void** object) override {
        ++attempts_;
        return make(id, object);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

private:
    virtual HRESULT make(REFIID id, void** object) = 0;

    DWORD cookie_ = 0;
    bool registered_ = false;
    std::atomic<int> attempts_{0};
};
