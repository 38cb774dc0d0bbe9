import type { DiagnosticResult, WifiScanResult } from '../types';

// Windows refuses to list Wi-Fi while location access is off; the native
// side names that cause in the record's cause field, and this button opens
// the settings page that lifts it. The shells hand exactly this URI, and no
// other settings page, to the system.
export const LOCATION_SETTINGS_URI = 'ms-settings:privacy-location';

export function itemNeedsLocation(item: DiagnosticResult): boolean {
  return item.id === 'wifi' && item.cause === 'location-permission';
}

export function scanNeedsLocation(scan: WifiScanResult | null): boolean {
  return scan?.cause === 'location-permission';
}

export function LocationSettingsButton() {
  return (
    <button type="button" class="button secondary-button" onClick={() => window.location.assign(LOCATION_SETTINGS_URI)}>
      位置情報の設定を開く
    </button>
  );
}
