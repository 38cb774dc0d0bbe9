#pragma once
// Our own declarations of the few WebView2 COM interfaces the Windows shell
// uses, written from the public Win32 API reference: each interface with its
// IID and its methods in vtable slot order (IUnknown's three are slots 0-2).
// Skipped slots are placeholders named in a comment so the order can be read
// against the reference; slots after the last one we call are not declared.
// The loader's two entry points, and the installed runtime's own
// environment entry, are looked up at run time. Below them, the two helpers
// the shell holds them with: Com<T> (one owned reference) and Handler<I>
// (a handler object that calls a function).
#include <windows.h>
#include <objidl.h>

#include <atomic>
#include <functional>
#include <string>
#include <utility>

#include "system/wide.hpp"

namespace korrin::wv2 {

struct EventRegistrationToken {
  __int64 value;
};

enum COREWEBVIEW2_WEB_RESOURCE_CONTEXT : int { COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL = 0 };
enum COREWEBVIEW2_MOVE_FOCUS_REASON : int { COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC = 0 };
enum COREWEBVIEW2_KEY_EVENT_KIND : int {
  COREWEBVIEW2_KEY_EVENT_KIND_KEY_DOWN = 0,
  COREWEBVIEW2_KEY_EVENT_KIND_KEY_UP = 1,
  COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_DOWN = 2,
  COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_UP = 3,
};
// The kinds the shell tells apart; the runtime may send others.
enum COREWEBVIEW2_PROCESS_FAILED_KIND : int {
  COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED = 0,
  COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED = 1,
  COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE = 2,
};

struct ICoreWebView2;
struct ICoreWebView2Controller;
struct ICoreWebView2Environment;
struct ICoreWebView2EnvironmentOptions;  // passed as null: defaults
struct ICoreWebView2NavigationStartingEventArgs;
struct ICoreWebView2NewWindowRequestedEventArgs;
struct ICoreWebView2ProcessFailedEventArgs;
struct ICoreWebView2AcceleratorKeyPressedEventArgs;
struct ICoreWebView2WebMessageReceivedEventArgs;
struct ICoreWebView2WebResourceRequestedEventArgs;

// ---- completion and event handlers: we implement these -------------------

struct ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler : IUnknown {
  static constexpr GUID iid = {0x4e8a3389, 0xc9d8, 0x4bd2, {0xb6, 0xb5, 0x12, 0x4f, 0xee, 0x6c, 0xc1, 0x4d}};
  virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode, ICoreWebView2Environment* result) = 0;  // 3
};

struct ICoreWebView2CreateCoreWebView2ControllerCompletedHandler : IUnknown {
  static constexpr GUID iid = {0x6c4819f3, 0xc9b7, 0x4260, {0x81, 0x27, 0xc9, 0xf5, 0xbd, 0xe7, 0xf6, 0x8c}};
  virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode, ICoreWebView2Controller* result) = 0;  // 3
};

struct ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler : IUnknown {
  static constexpr GUID iid = {0xb99369f3, 0x9b11, 0x47b5, {0xbc, 0x6f, 0x8e, 0x78, 0x95, 0xfc, 0xea, 0x17}};
  virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT errorCode, LPCWSTR id) = 0;  // 3
};

struct ICoreWebView2NavigationStartingEventHandler : IUnknown {
  static constexpr GUID iid = {0x9adbe429, 0xf36d, 0x432b, {0x9d, 0xdc, 0xf8, 0x88, 0x1f, 0xbd, 0x76, 0xe3}};
  virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                           ICoreWebView2NavigationStartingEventArgs* args) = 0;  // 3
};

struct ICoreWebView2NewWindowRequestedEventHandler : IUnknown {
  static constexpr GUID iid = {0xd4c185fe, 0xc81c, 0x4989, {0x97, 0xaf, 0x2d, 0x3f, 0xa7, 0xab, 0x56, 0x51}};
  virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                           ICoreWebView2NewWindowRequestedEventArgs* args) = 0;  // 3
};

struct ICoreWebView2WebMessageReceivedEventHandler : IUnknown {
  static constexpr GUID iid = {0x57213f19, 0x00e6, 0x49fa, {0x8e, 0x07, 0x89, 0x8e, 0xa0, 0x1e, 0xcb, 0xd2}};
  virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                           ICoreWebView2WebMessageReceivedEventArgs* args) = 0;  // 3
};

struct ICoreWebView2WebResourceRequestedEventHandler : IUnknown {
  static constexpr GUID iid = {0xab00b74c, 0x15f1, 0x4646, {0x80, 0xe8, 0xe7, 0x63, 0x41, 0xd2, 0x5d, 0x71}};
  virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender,
                                           ICoreWebView2WebResourceRequestedEventArgs* args) = 0;  // 3
};

struct ICoreWebView2ProcessFailedEventHandler : IUnknown {
  static constexpr GUID iid = {0x79e0aea4, 0x990b, 0x42d9, {0xaa, 0x1d, 0x0f, 0xcc, 0x2e, 0x5b, 0xc7, 0xf1}};
  virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* sender, ICoreWebView2ProcessFailedEventArgs* args) = 0;  // 3
};

struct ICoreWebView2AcceleratorKeyPressedEventHandler : IUnknown {
  static constexpr GUID iid = {0xb29c7e28, 0xfa79, 0x41a8, {0x8e, 0x44, 0x65, 0x81, 0x1c, 0x76, 0xdc, 0xb2}};
  virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2Controller* sender,
                                           ICoreWebView2AcceleratorKeyPressedEventArgs* args) = 0;  // 3
};

// ---- objects the runtime hands us: we call these --------------------------

struct ICoreWebView2AcceleratorKeyPressedEventArgs : IUnknown {
  static constexpr GUID iid = {0x9f760f8a, 0xfb79, 0x42be, {0x99, 0x90, 0x7b, 0x56, 0x90, 0x0f, 0xa9, 0xc7}};
  virtual HRESULT STDMETHODCALLTYPE get_KeyEventKind(COREWEBVIEW2_KEY_EVENT_KIND* kind) = 0;  // 3
  virtual HRESULT STDMETHODCALLTYPE get_VirtualKey(UINT* key) = 0;                           // 4
  virtual HRESULT STDMETHODCALLTYPE slot_05() = 0;  // get_KeyEventLParam
  virtual HRESULT STDMETHODCALLTYPE slot_06() = 0;  // get_PhysicalKeyStatus
  virtual HRESULT STDMETHODCALLTYPE slot_07() = 0;  // get_Handled
  virtual HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) = 0;  // 8
};

struct ICoreWebView2ProcessFailedEventArgs : IUnknown {
  static constexpr GUID iid = {0x8155a9a4, 0x1474, 0x4a86, {0x8c, 0xae, 0x15, 0x1b, 0x0f, 0xa6, 0xb8, 0xca}};
  virtual HRESULT STDMETHODCALLTYPE get_ProcessFailedKind(COREWEBVIEW2_PROCESS_FAILED_KIND* kind) = 0;  // 3
};

// No method called: created by the environment, handed to put_Response.
// 3-9 not declared: get_Content, put_Content, get_Headers, get_StatusCode,
// put_StatusCode, get_ReasonPhrase, put_ReasonPhrase
struct ICoreWebView2WebResourceResponse : IUnknown {
  static constexpr GUID iid = {0xaafcc94f, 0xfa27, 0x48fd, {0x97, 0xdf, 0x83, 0x0e, 0xf7, 0x5a, 0xae, 0xc9}};
};

struct ICoreWebView2WebResourceRequest : IUnknown {
  static constexpr GUID iid = {0x97055cd4, 0x512c, 0x4264, {0x8b, 0x5f, 0xe3, 0xf4, 0x46, 0xce, 0xa6, 0xa5}};
  virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) = 0;  // 3, CoTaskMemFree
  // 4-9 not declared: put_Uri, get_Method, put_Method, get_Content,
  // put_Content, get_Headers
};

struct ICoreWebView2WebResourceRequestedEventArgs : IUnknown {
  static constexpr GUID iid = {0x453e667f, 0x12c7, 0x49d4, {0xbe, 0x6d, 0xdd, 0xbe, 0x79, 0x56, 0xf5, 0x7a}};
  virtual HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** request) = 0;  // 3
  virtual HRESULT STDMETHODCALLTYPE slot_04() = 0;  // get_Response
  virtual HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* response) = 0;  // 5
  // 6-7 not declared: GetDeferral, get_ResourceContext
};

struct ICoreWebView2WebMessageReceivedEventArgs : IUnknown {
  static constexpr GUID iid = {0x0f99a40c, 0xe962, 0x4207, {0x9e, 0x92, 0xe3, 0xd5, 0x42, 0xef, 0xf8, 0x49}};
  virtual HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* source) = 0;                    // 3, CoTaskMemFree
  virtual HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR* webMessageAsJson) = 0;  // 4, CoTaskMemFree
  // 5 not declared: TryGetWebMessageAsString
};

struct ICoreWebView2NavigationStartingEventArgs : IUnknown {
  static constexpr GUID iid = {0x5b495469, 0xe119, 0x438a, {0x9b, 0x18, 0x76, 0x04, 0xf2, 0x5f, 0x2e, 0x49}};
  virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) = 0;  // 3, CoTaskMemFree
  virtual HRESULT STDMETHODCALLTYPE slot_04() = 0;             // get_IsUserInitiated
  virtual HRESULT STDMETHODCALLTYPE slot_05() = 0;             // get_IsRedirected
  virtual HRESULT STDMETHODCALLTYPE slot_06() = 0;             // get_RequestHeaders
  virtual HRESULT STDMETHODCALLTYPE slot_07() = 0;             // get_Cancel
  virtual HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) = 0;  // 8
  // 9 not declared: get_NavigationId
};

struct ICoreWebView2NewWindowRequestedEventArgs : IUnknown {
  static constexpr GUID iid = {0x34acb11c, 0xfc37, 0x4418, {0x91, 0x32, 0xf9, 0xc2, 0x1d, 0x1e, 0xaf, 0xb9}};
  virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) = 0;  // 3, CoTaskMemFree
  virtual HRESULT STDMETHODCALLTYPE slot_04() = 0;             // put_NewWindow
  virtual HRESULT STDMETHODCALLTYPE slot_05() = 0;             // get_NewWindow
  virtual HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) = 0;  // 6
  // 7-10 not declared: get_Handled, get_IsUserInitiated, GetDeferral,
  // get_WindowFeatures
};

struct ICoreWebView2Settings : IUnknown {
  static constexpr GUID iid = {0xe562e4f0, 0xd7fa, 0x43ac, {0x8d, 0x71, 0xc0, 0x51, 0x50, 0x49, 0x9f, 0x00}};
  virtual HRESULT STDMETHODCALLTYPE slot_03() = 0;                              // get_IsScriptEnabled
  virtual HRESULT STDMETHODCALLTYPE put_IsScriptEnabled(BOOL enabled) = 0;      // 4
  virtual HRESULT STDMETHODCALLTYPE slot_05() = 0;                              // get_IsWebMessageEnabled
  virtual HRESULT STDMETHODCALLTYPE put_IsWebMessageEnabled(BOOL enabled) = 0;  // 6
  virtual HRESULT STDMETHODCALLTYPE slot_07() = 0;  // get_AreDefaultScriptDialogsEnabled
  virtual HRESULT STDMETHODCALLTYPE slot_08() = 0;  // put_AreDefaultScriptDialogsEnabled
  virtual HRESULT STDMETHODCALLTYPE slot_09() = 0;  // get_IsStatusBarEnabled
  virtual HRESULT STDMETHODCALLTYPE slot_10() = 0;  // put_IsStatusBarEnabled
  virtual HRESULT STDMETHODCALLTYPE slot_11() = 0;  // get_AreDevToolsEnabled
  virtual HRESULT STDMETHODCALLTYPE put_AreDevToolsEnabled(BOOL enabled) = 0;  // 12
  virtual HRESULT STDMETHODCALLTYPE slot_13() = 0;  // get_AreDefaultContextMenusEnabled
  virtual HRESULT STDMETHODCALLTYPE put_AreDefaultContextMenusEnabled(BOOL enabled) = 0;  // 14
  virtual HRESULT STDMETHODCALLTYPE slot_15() = 0;  // get_AreHostObjectsAllowed
  virtual HRESULT STDMETHODCALLTYPE slot_16() = 0;  // put_AreHostObjectsAllowed
  virtual HRESULT STDMETHODCALLTYPE slot_17() = 0;  // get_IsZoomControlEnabled
  virtual HRESULT STDMETHODCALLTYPE put_IsZoomControlEnabled(BOOL enabled) = 0;  // 18
  virtual HRESULT STDMETHODCALLTYPE slot_19() = 0;  // get_IsBuiltInErrorPageEnabled
  virtual HRESULT STDMETHODCALLTYPE slot_20() = 0;  // put_IsBuiltInErrorPageEnabled
};

struct ICoreWebView2Settings2 : ICoreWebView2Settings {
  static constexpr GUID iid = {0xee9a0f68, 0xf46c, 0x4e32, {0xac, 0x23, 0xef, 0x8c, 0xac, 0x22, 0x4d, 0x2a}};
  virtual HRESULT STDMETHODCALLTYPE slot_21() = 0;  // get_UserAgent
  virtual HRESULT STDMETHODCALLTYPE slot_22() = 0;  // put_UserAgent
};

// Runtime 1.0.864 and later.
struct ICoreWebView2Settings3 : ICoreWebView2Settings2 {
  static constexpr GUID iid = {0xfdb5ab74, 0xaf33, 0x4854, {0x84, 0xf0, 0x0a, 0x63, 0x1d, 0xeb, 0x5e, 0xba}};
  virtual HRESULT STDMETHODCALLTYPE slot_23() = 0;  // get_AreBrowserAcceleratorKeysEnabled
  virtual HRESULT STDMETHODCALLTYPE put_AreBrowserAcceleratorKeysEnabled(BOOL enabled) = 0;  // 24
};

struct ICoreWebView2 : IUnknown {
  static constexpr GUID iid = {0x76eceacb, 0x0462, 0x4d94, {0xac, 0x83, 0x42, 0x3a, 0x67, 0x93, 0x77, 0x5e}};
  virtual HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** settings) = 0;  // 3
  virtual HRESULT STDMETHODCALLTYPE slot_04() = 0;                                      // get_Source
  virtual HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) = 0;                          // 5
  virtual HRESULT STDMETHODCALLTYPE slot_06() = 0;                                      // NavigateToString
  virtual HRESULT STDMETHODCALLTYPE add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler* handler,
                                                           EventRegistrationToken* token) = 0;  // 7
  virtual HRESULT STDMETHODCALLTYPE slot_08() = 0;  // remove_NavigationStarting
  virtual HRESULT STDMETHODCALLTYPE slot_09() = 0;  // add_ContentLoading
  virtual HRESULT STDMETHODCALLTYPE slot_10() = 0;  // remove_ContentLoading
  virtual HRESULT STDMETHODCALLTYPE slot_11() = 0;  // add_SourceChanged
  virtual HRESULT STDMETHODCALLTYPE slot_12() = 0;  // remove_SourceChanged
  virtual HRESULT STDMETHODCALLTYPE slot_13() = 0;  // add_HistoryChanged
  virtual HRESULT STDMETHODCALLTYPE slot_14() = 0;  // remove_HistoryChanged
  virtual HRESULT STDMETHODCALLTYPE slot_15() = 0;  // add_NavigationCompleted
  virtual HRESULT STDMETHODCALLTYPE slot_16() = 0;  // remove_NavigationCompleted
  virtual HRESULT STDMETHODCALLTYPE add_FrameNavigationStarting(ICoreWebView2NavigationStartingEventHandler* handler,
                                                                EventRegistrationToken* token) = 0;  // 17
  virtual HRESULT STDMETHODCALLTYPE slot_18() = 0;  // remove_FrameNavigationStarting
  virtual HRESULT STDMETHODCALLTYPE slot_19() = 0;  // add_FrameNavigationCompleted
  virtual HRESULT STDMETHODCALLTYPE slot_20() = 0;  // remove_FrameNavigationCompleted
  virtual HRESULT STDMETHODCALLTYPE slot_21() = 0;  // add_ScriptDialogOpening
  virtual HRESULT STDMETHODCALLTYPE slot_22() = 0;  // remove_ScriptDialogOpening
  virtual HRESULT STDMETHODCALLTYPE slot_23() = 0;  // add_PermissionRequested
  virtual HRESULT STDMETHODCALLTYPE slot_24() = 0;  // remove_PermissionRequested
  virtual HRESULT STDMETHODCALLTYPE add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler* handler,
                                                      EventRegistrationToken* token) = 0;  // 25
  virtual HRESULT STDMETHODCALLTYPE slot_26() = 0;  // remove_ProcessFailed
  virtual HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
      LPCWSTR javaScript, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) = 0;  // 27
  virtual HRESULT STDMETHODCALLTYPE slot_28() = 0;  // RemoveScriptToExecuteOnDocumentCreated
  virtual HRESULT STDMETHODCALLTYPE slot_29() = 0;  // ExecuteScript
  virtual HRESULT STDMETHODCALLTYPE slot_30() = 0;  // CapturePreview
  virtual HRESULT STDMETHODCALLTYPE Reload() = 0;  // 31
  virtual HRESULT STDMETHODCALLTYPE PostWebMessageAsJson(LPCWSTR webMessageAsJson) = 0;  // 32
  virtual HRESULT STDMETHODCALLTYPE slot_33() = 0;  // PostWebMessageAsString
  virtual HRESULT STDMETHODCALLTYPE add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* handler,
                                                           EventRegistrationToken* token) = 0;  // 34
  virtual HRESULT STDMETHODCALLTYPE slot_35() = 0;  // remove_WebMessageReceived
  virtual HRESULT STDMETHODCALLTYPE slot_36() = 0;  // CallDevToolsProtocolMethod
  virtual HRESULT STDMETHODCALLTYPE slot_37() = 0;  // get_BrowserProcessId
  virtual HRESULT STDMETHODCALLTYPE slot_38() = 0;  // get_CanGoBack
  virtual HRESULT STDMETHODCALLTYPE slot_39() = 0;  // get_CanGoForward
  virtual HRESULT STDMETHODCALLTYPE slot_40() = 0;  // GoBack
  virtual HRESULT STDMETHODCALLTYPE slot_41() = 0;  // GoForward
  virtual HRESULT STDMETHODCALLTYPE slot_42() = 0;  // GetDevToolsProtocolEventReceiver
  virtual HRESULT STDMETHODCALLTYPE slot_43() = 0;  // Stop
  virtual HRESULT STDMETHODCALLTYPE add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler* handler,
                                                           EventRegistrationToken* token) = 0;  // 44
  virtual HRESULT STDMETHODCALLTYPE slot_45() = 0;  // remove_NewWindowRequested
  virtual HRESULT STDMETHODCALLTYPE slot_46() = 0;  // add_DocumentTitleChanged
  virtual HRESULT STDMETHODCALLTYPE slot_47() = 0;  // remove_DocumentTitleChanged
  virtual HRESULT STDMETHODCALLTYPE slot_48() = 0;  // get_DocumentTitle
  virtual HRESULT STDMETHODCALLTYPE slot_49() = 0;  // AddHostObjectToScript
  virtual HRESULT STDMETHODCALLTYPE slot_50() = 0;  // RemoveHostObjectFromScript
  virtual HRESULT STDMETHODCALLTYPE slot_51() = 0;  // OpenDevToolsWindow
  virtual HRESULT STDMETHODCALLTYPE slot_52() = 0;  // add_ContainsFullScreenElementChanged
  virtual HRESULT STDMETHODCALLTYPE slot_53() = 0;  // remove_ContainsFullScreenElementChanged
  virtual HRESULT STDMETHODCALLTYPE slot_54() = 0;  // get_ContainsFullScreenElement
  virtual HRESULT STDMETHODCALLTYPE add_WebResourceRequested(ICoreWebView2WebResourceRequestedEventHandler* handler,
                                                             EventRegistrationToken* token) = 0;  // 55
  virtual HRESULT STDMETHODCALLTYPE slot_56() = 0;  // remove_WebResourceRequested
  virtual HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilter(
      LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT resourceContext) = 0;  // 57
  // 58-60 not declared: RemoveWebResourceRequestedFilter, add_WindowCloseRequested,
  // remove_WindowCloseRequested
};

struct ICoreWebView2Controller : IUnknown {
  static constexpr GUID iid = {0x4d00c0d1, 0x9434, 0x4eb6, {0x80, 0x78, 0x86, 0x97, 0xa5, 0x60, 0x33, 0x4f}};
  virtual HRESULT STDMETHODCALLTYPE slot_03() = 0;                        // get_IsVisible
  virtual HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL isVisible) = 0;    // 4
  virtual HRESULT STDMETHODCALLTYPE slot_05() = 0;                        // get_Bounds
  virtual HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) = 0;          // 6
  virtual HRESULT STDMETHODCALLTYPE get_ZoomFactor(double* factor) = 0;  // 7
  virtual HRESULT STDMETHODCALLTYPE put_ZoomFactor(double factor) = 0;   // 8
  virtual HRESULT STDMETHODCALLTYPE slot_09() = 0;                        // add_ZoomFactorChanged
  virtual HRESULT STDMETHODCALLTYPE slot_10() = 0;                        // remove_ZoomFactorChanged
  virtual HRESULT STDMETHODCALLTYPE slot_11() = 0;                        // SetBoundsAndZoomFactor
  virtual HRESULT STDMETHODCALLTYPE MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) = 0;  // 12
  virtual HRESULT STDMETHODCALLTYPE slot_13() = 0;  // add_MoveFocusRequested
  virtual HRESULT STDMETHODCALLTYPE slot_14() = 0;  // remove_MoveFocusRequested
  virtual HRESULT STDMETHODCALLTYPE slot_15() = 0;  // add_GotFocus
  virtual HRESULT STDMETHODCALLTYPE slot_16() = 0;  // remove_GotFocus
  virtual HRESULT STDMETHODCALLTYPE slot_17() = 0;  // add_LostFocus
  virtual HRESULT STDMETHODCALLTYPE slot_18() = 0;  // remove_LostFocus
  virtual HRESULT STDMETHODCALLTYPE add_AcceleratorKeyPressed(ICoreWebView2AcceleratorKeyPressedEventHandler* handler,
                                                              EventRegistrationToken* token) = 0;  // 19
  virtual HRESULT STDMETHODCALLTYPE slot_20() = 0;  // remove_AcceleratorKeyPressed
  virtual HRESULT STDMETHODCALLTYPE slot_21() = 0;  // get_ParentWindow
  virtual HRESULT STDMETHODCALLTYPE slot_22() = 0;  // put_ParentWindow
  virtual HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() = 0;  // 23
  virtual HRESULT STDMETHODCALLTYPE Close() = 0;                                // 24
  virtual HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** coreWebView2) = 0;  // 25
};

struct ICoreWebView2Environment : IUnknown {
  static constexpr GUID iid = {0xb96d755e, 0x0319, 0x4e92, {0xa2, 0x96, 0x23, 0x43, 0x6f, 0x46, 0xa1, 0xfc}};
  virtual HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND parentWindow, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) = 0;  // 3
  virtual HRESULT STDMETHODCALLTYPE CreateWebResourceResponse(IStream* content, int statusCode,
                                                              LPCWSTR reasonPhrase, LPCWSTR headers,
                                                              ICoreWebView2WebResourceResponse** response) = 0;  // 4
  // 5-7 not declared: get_BrowserVersionString, add_NewBrowserVersionAvailable,
  // remove_NewBrowserVersionAvailable
};

// ---- WebView2Loader.dll exports ---------------------------------------------

// browserExecutableFolder null: the installed Evergreen runtime.
using CreateCoreWebView2EnvironmentWithOptionsFn = HRESULT(STDAPICALLTYPE*)(
    PCWSTR browserExecutableFolder, PCWSTR userDataFolder, ICoreWebView2EnvironmentOptions* environmentOptions,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* environmentCreatedHandler);

// The installed runtime's version text (CoTaskMemFree), or a failure / null
// when no runtime is installed.
using GetAvailableCoreWebView2BrowserVersionStringFn = HRESULT(STDAPICALLTYPE*)(PCWSTR browserExecutableFolder,
                                                                               LPWSTR* versionInfo);

// ---- the installed runtime's client DLL (EmbeddedBrowserWebView.dll) -------

// Not a documented API: the entry the loader calls once it has found the
// runtime. checkRunningInstance true and runtimeType 0 (the installed
// runtime), as the loader passes them; environmentOptions null: defaults.
using CreateWebViewEnvironmentWithOptionsInternalFn = HRESULT(STDMETHODCALLTYPE*)(
    bool checkRunningInstance, int runtimeType, PCWSTR userDataFolder, IUnknown* environmentOptions,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* environmentCreatedHandler);

// ---- holding them ----------------------------------------------------------

inline constexpr GUID kIidUnknown = {0x00000000, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// One owned COM reference.
template <class T>
class Com {
 public:
  Com() = default;
  explicit Com(T* adopted) : p_(adopted) {}
  ~Com() { reset(); }
  Com(Com&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  Com& operator=(Com&& other) noexcept {
    if (this != &other) {
      reset();
      p_ = std::exchange(other.p_, nullptr);
    }
    return *this;
  }
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;

  static Com retain(T* p) {
    if (p != nullptr) p->AddRef();
    return Com(p);
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T** put() {
    reset();
    return &p_;
  }
  explicit operator bool() const { return p_ != nullptr; }
  void reset() {
    if (p_ != nullptr) std::exchange(p_, nullptr)->Release();
  }

 private:
  T* p_ = nullptr;
};

// A handler object for interface I whose Invoke calls a function. The
// runtime may call it after the caller's frame is gone, so it owns its state.
template <class I, class Method = decltype(&I::Invoke)>
class Handler;

template <class I, class C, class... Params>
class Handler<I, HRESULT (STDMETHODCALLTYPE C::*)(Params...)> final : public I {
 public:
  explicit Handler(std::function<HRESULT(Params...)> fn) : fn_(std::move(fn)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (out == nullptr) return E_POINTER;
    if (IsEqualIID(riid, kIidUnknown) || IsEqualIID(riid, I::iid)) {
      *out = static_cast<I*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE Invoke(Params... params) override {
    // Nothing may unwind into the runtime.
    try {
      return fn_(params...);
    } catch (...) {
      return E_FAIL;
    }
  }

 private:
  std::atomic<ULONG> refs_{1};
  std::function<HRESULT(Params...)> fn_;
};

template <class I, class F>
Com<I> make_handler(F&& fn) {
  return Com<I>(new Handler<I>(std::forward<F>(fn)));
}

// Texts the runtime allocates with CoTaskMemAlloc, as UTF-8.
inline std::string take_text(LPWSTR text) {
  if (text == nullptr) return {};
  std::string out = narrow(text);
  CoTaskMemFree(text);
  return out;
}

}  // namespace korrin::wv2
